// The start-up benchmark's yardsticks, timed to their first paint and to
// ready by the same probe as Jibeloom:
//   bench_bare_dialog                  a bare Qt dialog holding one empty combo box
//   bench_bare_dialog --same-controls  a bare Qt dialog with Jibeloom's controls
//       (the menus, three groups of four fields and buttons, the voice list
//       filled with the same 3758 entries, the subtitle box, Play, Stop and
//       a status line), built plainly with layouts

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>

#include <cstring>

#include "ui/FirstPaintProbe.h"
#include "voice/VoiceLineTable.h"

namespace {

// Nothing here is connected to a slot: the controls only have to be built, laid out and painted.
// Each widget gets a parent under the dialog and each nested layout is adopted by the one it is
// added to, so there is nothing to delete by hand.
void AddSameControls(QDialog& dialog, QVBoxLayout& layout) {
    auto* bar = new QMenuBar(&dialog);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Save"))->setShortcut(QKeySequence::Save);
    file->addAction(QStringLiteral("&Preferences..."));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    bar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    layout.setMenuBar(bar);

    // One validator serves all twelve fields. A line edit doesn't take ownership of its validator,
    // so the dialog is the parent. The pattern also accepts an empty field.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &dialog);
    auto* groups = new QHBoxLayout;
    for (const char* title : {"&Death Match", "&Harm", "&Unity"}) {
        auto* box = new QGroupBox(QString::fromLatin1(title), &dialog);
        auto* grid = new QGridLayout(box);
        for (int row = 0; row < 4; ++row) {
            // Rows count from 0 but labels from 1: row 0 reads "Taunt 1", with the digit as its
            // mnemonic.
            grid->addWidget(new QPushButton(QStringLiteral("Taunt &%1").arg(row + 1), box), row, 0);
            auto* edit = new QLineEdit(QStringLiteral("10000"), box);
            edit->setValidator(digits);
            grid->addWidget(edit, row, 1);
        }
        groups->addWidget(box);
    }
    layout.addLayout(groups);

    auto* voice = new QGroupBox(QStringLiteral("&Voice Locator"), &dialog);
    auto* voiceLayout = new QVBoxLayout(voice);
    auto* list = new QComboBox(voice);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable(true), which is what gives the box its line edit and a default
    // completer to remove.
    list->setCompleter(nullptr);
    // The width hint comes from the 20 characters below; the default policy would measure the
    // entries themselves.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(20);
    QStringList entries;
    for (const auto& entry : jibeloom::FillVoiceList(jibeloom::CVoiceLineTable::BuiltIn())) {
        entries << QString::fromStdString(entry.m_strText);
    }
    // Added in one call, so the box's model takes them as a single insertion. The first entry
    // becomes the current one, which the subtitle box then repeats.
    list->addItems(entries);
    voiceLayout->addWidget(list);
    auto* subtitle = new QPlainTextEdit(voice);
    subtitle->setReadOnly(true);
    // value(0) gives an empty string if the list has no entries, where at(0) would be out of
    // range.
    subtitle->setPlainText(entries.value(0));
    voiceLayout->addWidget(subtitle);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("&Play"), voice));
    buttons->addWidget(new QPushButton(QStringLiteral("&Stop"), voice));
    buttons->addWidget(new QLabel(voice), 1);
    voiceLayout->addLayout(buttons);
    layout.addWidget(voice);

    auto* status = new QStatusBar(&dialog);
    status->addWidget(new QLabel(QStringLiteral("Game folder: ~/game"), status));
    layout.addWidget(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    // Only an exact match in first place counts; any other argument gives the bare dialog.
    if (argc > 1 && std::strcmp(argv[1], "--same-controls") == 0) {
        AddSameControls(dialog, *layout);
    } else {
        layout->addWidget(new QComboBox(&dialog));
    }
    // Comes after the controls are built and before exec(), which shows the dialog and returns
    // only once it closes.
    jibeloom::CFirstPaintProbe::InstallIfAsked(dialog);
    dialog.exec();
    return 0;
}
