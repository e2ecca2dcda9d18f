// The main window's keys and ways out: Enter on a button or in a slot, Esc in
// the voice field, the slots' focus, the window's own events, the ends of the
// window, and the place it is shown in.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "app/WindowPlace.h"
#include "ui/AppIcon.h"
#include "ui/TauntDlg.h"
#include "ui/TauntDlgText.h"

namespace jibeloom {

namespace {

bool IsEnterKey(const QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return enter && mods == Qt::NoModifier;
}

// The keys pressed in the voice field before its list is there, each kept
// to reach the field once it is, as if typed then: the search it starts, the
// Enter that picks a hit, the Tab that moves on. On the whole application, so
// that it sees them before the field's own search does; key releases pass.
class CKeyHold final : public QObject {
public:
    using Keep = std::function<void(std::function<void()>)>;
    CKeyHold(QObject* parent, QComboBox* combo, Keep keep)
        : QObject(parent), m_combo(combo), m_keep(std::move(keep)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) &&
            watched == m_combo) {
            // The focus moves now, but the field shows its entry only with the
            // list: its coming and going are told again then, among the keys,
            // so that the entry is selected for them to type over and a search
            // they start is picked when the focus left.
            QPointer<QComboBox> combo(m_combo);
            std::shared_ptr<QEvent> focus(e->clone());
            m_keep([combo, focus] {
                if (combo) {
                    QCoreApplication::sendEvent(combo, focus.get());
                }
            });
            return false;
        }
        if (e->type() != QEvent::KeyPress ||
            (watched != m_combo && watched != m_combo->lineEdit())) {
            return false;
        }
        QPointer<QObject> target(watched);
        std::shared_ptr<QEvent> key(e->clone());
        m_keep([target, key] {
            if (target) {
                QCoreApplication::sendEvent(target, key.get());
            }
        });
        return true;
    }

private:
    QComboBox* m_combo;
    Keep m_keep;
};

}  // namespace

void CTauntDlg::HoldVoiceFieldKeys() {
    m_keyHold = new CKeyHold(this, m_cbVoiceList,
                             [this](std::function<void()> key) { WhenListFilled(std::move(key)); });
    QCoreApplication::instance()->installEventFilter(m_keyHold);
}

#ifdef Q_OS_WIN
bool CTauntDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == IDM_ABOUTBOX) {
        OnAppAbout();
        *result = 0;
        return true;
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}
#endif

void CTauntDlg::EndAtOnce() {
    // Ended by a signal (a logout, a closed terminal, a kill): the user has
    // said nothing about the edits, so they are offered at the next start.
    KeepUnsavedNow();
    m_unsaved.Release();
    m_session.EndAtOnce();
    ShowPlayState();
}

void CTauntDlg::closeEvent(QCloseEvent* e) {
    // Not while a save waits on the file: it ends first, and says how it went.
    if (m_bSaving || !LeaveEdits()) {
        e->ignore();
        return;
    }
    EndWindow();
    e->accept();
}

void CTauntDlg::EndWindow() {
    StopPlayback();
    StoreWindowPlace();
    // Closed by the user: the edits were saved, given up or none.
    ForgetUnsaved();
    hide();
}

void CTauntDlg::RestoreWindowPlace() {
    const std::optional<CWindowPlace> place = ReadWindowPlace(m_app);
    if (!place) {
        return;  // the first run: the platform's place, at the smallest size
    }
    std::vector<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.push_back(primary->availableGeometry());
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            screens.push_back(screen->availableGeometry());
        }
    }
    setGeometry(FitOnScreens(place->geometry, screens, minimumSizeHint()));
    if (place->maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void CTauntDlg::StoreWindowPlace() {
    // A window never shown has no place of its own to keep.
    if (!isVisible()) {
        return;
    }
    CWindowPlace place;
    place.geometry = normalGeometry().isValid() ? normalGeometry() : geometry();
    place.maximized = isMaximized();
    // A setting that cannot be written costs only the place at the next start.
    WriteWindowPlace(m_app, place);
}

bool CTauntDlg::event(QEvent* e) {
    if (e->type() == QEvent::Paint && !m_bPainted) {
        // Once the window is on screen: the voice list, then its icon (an
        // image read). The sound system waits for the way to Play (see
        // eventFilter): warmed now, it would cost the idle window a sixth of
        // its memory.
        m_bPainted = true;
        QTimer::singleShot(0, this, [this] {
            FillVoiceListOnce();
            setWindowIcon(AppIcon());
        });
    }
    return QMainWindow::event(e);
}

bool CTauntDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn &&
        (watched == m_play || watched == m_cbVoiceList || watched == m_cbVoiceList->lineEdit())) {
        // On the way to Play, the sound system starts loading: by the press it
        // is ready, and a window that never plays does not carry it.
        m_session.WarmUpPlayer();
    }
    if (e->type() == QEvent::FocusIn) {
        const QVariant slot = watched->property(kSlotProperty);
        // A menu or popup closing hands the focus back; that is no visit to the edit.
        if (slot.isValid() && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
            OnSetfocusEdit(static_cast<std::size_t>(slot.toInt()));
        }
    } else if (e->type() == QEvent::KeyPress &&
               (watched == m_cbVoiceList || watched == m_cbVoiceList->lineEdit())) {
        // The combo box keeps Enter and Esc for itself while its list is open. With
        // it closed, Enter does nothing (a search's hit takes it first), and Esc only
        // ever takes back what the field holds.
        auto* key = static_cast<QKeyEvent*>(e);
        const bool popupOpen = m_cbVoiceList->view() && m_cbVoiceList->view()->isVisible();
        if (!popupOpen && IsEnterKey(key)) {
            return true;
        }
        if (!popupOpen && key->matches(QKeySequence::Cancel)) {
            RestoreVoiceField();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void CTauntDlg::RestoreVoiceField() {
    QLineEdit* field = m_cbVoiceList->lineEdit();
    const int index = m_cbVoiceList->currentIndex();
    const QString entry = index >= 0 ? m_cbVoiceList->itemText(index) : QString();
    if (field != nullptr && field->text() != entry) {
        field->setText(entry);
        field->setCursorPosition(0);
    }
}

void CTauntDlg::keyPressEvent(QKeyEvent* e) {
    if (IsEnterKey(e)) {
        // Enter on a button presses it, in a slot it moves on to the next slot
        // (past the next slot's button, whose press would undo what was typed);
        // anywhere else it does nothing, and never ends the window.
        QWidget* focus = focusWidget();
        const QVariant slot = focus != nullptr ? focus->property(kSlotProperty) : QVariant();
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
        } else if (slot.isValid()) {
            const auto next = static_cast<std::size_t>(slot.toInt()) + 1;
            QWidget* target =
                next < kTauntSlotCount ? static_cast<QWidget*>(m_edits[next]) : m_cbVoiceList;
            target->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    QMainWindow::keyPressEvent(e);
}

}  // namespace jibeloom
