#pragma once
// One QApplication for the whole test program, made on first use. It stays
// for the process's life: destroying it during static destruction is unsafe.

#include <QApplication>

namespace jibeloom::test {

inline void EnsureQApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "jibeloom-ui-test";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

}  // namespace jibeloom::test
