/*
 * Sends the click first and shows the pressed look afterwards. A mnemonic arrives in event() and a
 * screen reader's press in doAction(); both go to ClickAtOnce(), which clicks, then holds the
 * button down until timerEvent() lifts it. Mouse and key presses stop that timer before Qt handles
 * them. The accessible interface comes from a factory that the first button constructed installs.
 */
#include "ui/InstantButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimerEvent>

namespace jibeloom {

namespace {

// Qt's own accessible button animates its press action too; this one clicks
// at once and otherwise says what Qt's says of a plain push button.
class CInstantButtonAccessible : public QAccessibleWidget {
public:
    explicit CInstantButtonAccessible(CInstantButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                // A name set on the widget wins over the button's text.
                if (QString name = Button()->accessibleName(); !name.isEmpty()) {
                    return name;
                }
                return StrippedText();
            case QAccessible::Accelerator: {
                // For the text "&Save" the key is Alt+S; a text without a mnemonic gives an empty
                // sequence.
                const QKeySequence key = QKeySequence::mnemonic(Button()->text());
                return key.toString(QKeySequence::NativeText);
            }
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.pressed = Button()->isDown();
        st.defaultButton = Button()->isDefault();
        return st;
    }

    QStringList actionNames() const override {
        QStringList names;
        // A disabled button offers no press, in step with ClickAtOnce(), which ignores one.
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            Button()->ClickAtOnce();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            if (const QKeySequence key = QKeySequence::mnemonic(Button()->text()); !key.isEmpty()) {
                return {key.toString(QKeySequence::NativeText)};
            }
        }
        return {};
    }

private:
    // The cast holds because the factory below makes this interface for a CInstantButton only.
    CInstantButton* Button() const { return static_cast<CInstantButton*>(widget()); }

    // The text without its mnemonic's ampersand ("&&" stays one "&").
    QString StrippedText() const {
        const QString source = Button()->text();
        QString out;
        out.reserve(source.size());
        // "Save && &Quit" becomes "Save & Quit": the first pair adds one ampersand and skips its
        // second half, and the single one before Q is dropped.
        for (qsizetype i = 0; i < source.size(); ++i) {
            if (source[i] == u'&') {
                if (i + 1 < source.size() && source[i + 1] == u'&') {
                    out += u'&';
                    ++i;
                }
                continue;
            }
            out += source[i];
        }
        return out;
    }
};

QAccessibleInterface* InstantButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(CInstantButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<CInstantButton*>(object)) {
            return new CInstantButtonAccessible(button);
        }
    }
    // Null leaves the object to the other accessibility factories.
    return nullptr;
}

}  // namespace

CInstantButton::CInstantButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // A static local is initialised once, so later buttons do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&InstantButtonFactory);
        return true;
    }();
    (void)installed;
}

void CInstantButton::ClickAtOnce() {
    if (!isEnabled()) {
        return;
    }
    // Turns null if a slot run by click() deletes this button; no member may be touched after
    // that.
    QPointer<CInstantButton> guard(this);
    click();
    // The handler may have closed the window or disabled the button.
    if (!guard || !isEnabled()) {
        return;
    }
    // click() leaves the button up, so the pressed look has to be set after it.
    setDown(true);
    // A second press within the 100 ms restarts the timer, and the button stays down for a full
    // moment again.
    m_shownDown.start(kShownDownMs, this);
}

bool CInstantButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(e);
        // An ambiguous mnemonic only moves the focus, as Qt does; ours is the
        // unambiguous press, which Qt would animate.
        if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
            ClickAtOnce();
            // Handled here: passed on to QPushButton, the same shortcut would click a second time.
            return true;
        }
    }
    return QPushButton::event(e);
}

void CInstantButton::mousePressEvent(QMouseEvent* e) {
    // Lifted by the timer while held, the button would drop the release's click.
    m_shownDown.stop();
    QPushButton::mousePressEvent(e);
}

void CInstantButton::keyPressEvent(QKeyEvent* e) {
    m_shownDown.stop();
    QPushButton::keyPressEvent(e);
}

void CInstantButton::timerEvent(QTimerEvent* e) {
    // QAbstractButton runs timers of its own on this object, so other ids must reach the base
    // class.
    if (e->timerId() == m_shownDown.timerId()) {
        // A QBasicTimer repeats until stopped; this makes it fire once.
        m_shownDown.stop();
        setDown(false);
        return;
    }
    QPushButton::timerEvent(e);
}

}  // namespace jibeloom
