#pragma once
// A push button whose keyboard ways in (its mnemonic, a screen reader's press
// action) act at once, as a mouse click does, instead of after Qt's animated
// press.

#include <QPushButton>

namespace jibeloom {

class CInstantButton : public QPushButton {
    Q_OBJECT
public:
    explicit CInstantButton(const QString& text, QWidget* parent = nullptr);
};

}  // namespace jibeloom
