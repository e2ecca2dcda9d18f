#include "ui/WidgetPrompts.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/AppIcon.h"
#include "ui/FolderPicker.h"

namespace jibeloom {

namespace {

// Every box is the program's: its icon in the title bar and beside the text.
void Dress(QMessageBox& box) {
    const QIcon icon = AppIcon();
    box.setWindowIcon(icon);
    box.setIconPixmap(icon.pixmap(32, 32));
}

// Texts break their lines the Windows way; a label wants a bare line feed.
QString Shown(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    return shown;
}

}  // namespace

void CWidgetPrompts::ShowMessage(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), Shown(text),
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    Dress(box);
    box.exec();
}

SaveChangesAnswer CWidgetPrompts::AskSaveChanges(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), Shown(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setObjectName(QStringLiteral("saveChangesBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // The platform's own texts may lack mnemonics; Alt+D must discard on every desktop.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    Dress(box);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::Save;
        case QMessageBox::Discard:
            return SaveChangesAnswer::Discard;
        default:
            return SaveChangesAnswer::Cancel;
    }
}

bool CWidgetPrompts::AskYesNo(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), Shown(text),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("yesNoBox"));
    // A hasty Enter must not take what the question warns of.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    Dress(box);
    return box.exec() == QMessageBox::Yes;
}

std::unique_ptr<IFolderPicker> CWidgetPrompts::MakeFolderPicker(QWidget* owner) {
    return std::make_unique<CFolderPicker>(owner);
}

}  // namespace jibeloom
