// For scripts/test-windows: exits 0 while a Jibeloom runs (its mark is there,
// in either namespace), 1 when none does. It looks as the installer looks.
#include <windows.h>

#include <initializer_list>

#include "app/RunningMark.h"

int main() {
    for (const char* space : {"Global\\", "Local\\"}) {
        char name[64] = {};
        lstrcpyA(name, space);
        lstrcatA(name, jibeloom::kRunningMarkName);
        const HANDLE mark = OpenMutexA(SYNCHRONIZE, FALSE, name);
        if (mark != nullptr) {
            CloseHandle(mark);
            return 0;
        }
    }
    return 1;
}
