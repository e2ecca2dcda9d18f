#pragma once
// A push button whose keyboard ways in (its mnemonic, a screen reader's press
// action) act at once, as a mouse click does, instead of after Qt's animated
// press, which holds `clicked` back for 100 ms. The button is still drawn
// pressed for that moment, after the signal.
//
// Space and Enter on the focused button need nothing of ours: Qt clicks at
// once on Enter and on Space's release, as on a mouse button's release.

#include <QBasicTimer>
#include <QPushButton>

namespace jibeloom {

class CInstantButton : public QPushButton {
    Q_OBJECT
public:
    // How long the button stays drawn down after a keyboard press: Qt's own
    // animated click's.
    static constexpr int kShownDownMs = 100;

    explicit CInstantButton(const QString& text, QWidget* parent = nullptr);

    // Clicks now (pressed, released, clicked, as click() does) and then shows
    // the button down for a moment. Nothing happens while it is disabled.
    void ClickAtOnce();

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    // A press of the mouse or of Space holds the button down from now on:
    // the moment shown down after a keyboard press must not lift it.
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QBasicTimer m_shownDown;
};

}  // namespace jibeloom
