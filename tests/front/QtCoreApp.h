#pragma once
// One QCoreApplication for the whole test program, made on first use: the
// translations are installed into it. It stays for the process's life.

#include <QCoreApplication>

namespace jibeloom::test {

inline void EnsureQCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "jibeloom-front-test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
    }
}

}  // namespace jibeloom::test
