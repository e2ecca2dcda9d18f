#pragma once
// The main window fills its voice list after its first paint: a test that
// looks at the list or drives it waits for that first.

#include <QTest>

#include "ui/TauntDlg.h"

namespace jibeloom::test {

// Shows `window` when it is not shown and spins the event loop until its
// list is filled; false when it never is.
inline bool WaitForVoiceList(CTauntDlg& window) {
    if (!window.isVisible()) {
        window.show();
    }
    return QTest::qWaitFor([&window] { return window.IsVoiceListFilled(); }, 30000);
}

}  // namespace jibeloom::test
