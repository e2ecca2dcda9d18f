// The main window's keys and ways out: Enter and Esc as in a dialog without a
// default button, the slots' focus, the window's own events, and the ends of
// the window.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "ui/AppIcon.h"
#include "ui/TauntDlg.h"
#include "ui/TauntDlgText.h"
#include "ui/VoiceNotifyEvent.h"

namespace jibeloom {

namespace {

bool IsEnterKey(const QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return enter && mods == Qt::NoModifier;
}

}  // namespace

#ifdef Q_OS_WIN
bool CTauntDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == IDM_ABOUTBOX) {
        OnAppAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

void CTauntDlg::EndAtOnce() {
    StopPlayback();
    m_catalog.RemoveTempFolder();
}

void CTauntDlg::accept() {
    UpdateData(true);
    if (LeaveEdits()) {
        QDialog::accept();
    }
}

void CTauntDlg::reject() {
    UpdateData(true);
    if (LeaveEdits()) {
        QDialog::reject();
    }
}

void CTauntDlg::done(int result) {
    StopPlayback();
    QDialog::done(result);
}

bool CTauntDlg::event(QEvent* e) {
    if (e->type() == CVoiceNotifyEvent::kType) {
        OnVoiceNotify(static_cast<CVoiceNotifyEvent*>(e)->Instance());
        return true;
    }
    if (e->type() == QEvent::Paint && !m_bPainted) {
        // Once the window is on screen: its icon (an image read), and GStreamer
        // starting in the background.
        m_bPainted = true;
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(AppIcon());
            Player();
        });
    }
    return QDialog::event(e);
}

bool CTauntDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        const QVariant slot = watched->property(kSlotProperty);
        // A menu or popup closing hands the focus back; that is no visit to the edit.
        if (slot.isValid() && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
            OnSetfocusEdit(static_cast<std::size_t>(slot.toInt()));
        }
    } else if (e->type() == QEvent::KeyPress &&
               (watched == m_cbVoiceList || watched == m_cbVoiceList->lineEdit())) {
        // The combo box keeps Enter and Esc for itself; with its list closed they are the window's.
        auto* key = static_cast<QKeyEvent*>(e);
        const bool popupOpen = m_cbVoiceList->view() && m_cbVoiceList->view()->isVisible();
        if (!popupOpen && (IsEnterKey(key) || key->matches(QKeySequence::Cancel))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CTauntDlg::keyPressEvent(QKeyEvent* e) {
    if (IsEnterKey(e)) {
        // As a dialog without a default button: Enter on a button presses it, in
        // a slot it moves on as Tab does, anywhere else it is the OK action.
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
        } else if (focus != nullptr && focus->property(kSlotProperty).isValid()) {
            focusNextChild();
        } else {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace jibeloom
