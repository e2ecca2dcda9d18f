#pragma once
// The voice list's field: an entry too long for the field shows its start,
// cut at the right with an ellipsis, unless the user is typing into it.
// The text itself stays whole; only its drawing is cut.

#include <QLineEdit>

namespace jibeloom {

class CElidingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // True while the field draws its text cut: too long for the field, and
    // not being typed into.
    bool IsEliding() const;
    // What the field draws: the text, or its start and an ellipsis.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect TextRect() const;
};

}  // namespace jibeloom
