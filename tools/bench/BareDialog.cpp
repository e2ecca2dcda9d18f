// The start-up benchmark's yardstick: a bare Qt dialog holding one empty
// combo box, timed to its first paint by the same probe as Jibeloom.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QVBoxLayout>

#include "ui/FirstPaintProbe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QComboBox(&dialog));
    jibeloom::CFirstPaintProbe::InstallIfAsked(dialog);
    dialog.exec();
    return 0;
}
