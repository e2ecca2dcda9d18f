#pragma once
// A check that fails in a timer's lambda returns from the lambda; a modal box
// that the lambda was to close would then wait for a user until ctest's
// timeout. Such lambdas close whatever is left open, and the test checks what
// they found once the modal call has returned.

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace jibeloom::test {

// Closes every modal window still open, the innermost first; a dialog is
// rejected, so that its exec() returns.
inline void CloseModalWindows() {
    // Bounded: a window that refuses to close must not hold the test either.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
}

}  // namespace jibeloom::test
