// The command line's yardstick for --version: the least a Qt Core program
// does to print one line.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    std::puts("hello 1.0");
    return 0;
}
