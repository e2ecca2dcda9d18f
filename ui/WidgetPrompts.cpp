#include "ui/WidgetPrompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/AppIcon.h"
#include "ui/FolderPicker.h"

namespace jibeloom {

namespace {

// The program's icon in the title bar; beside the text, the icon of how
// serious the box is.
void Dress(QMessageBox& box, QMessageBox::Icon icon) {
    box.setWindowIcon(AppIcon());
    box.setIcon(icon);
}

QMessageBox::Icon BoxIcon(IPrompts::Severity severity) {
    switch (severity) {
        case IPrompts::Severity::Information:
            return QMessageBox::Information;
        case IPrompts::Severity::Warning:
            return QMessageBox::Warning;
        case IPrompts::Severity::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::Critical;
}

// The buttons say our own texts, translated with their mnemonics: Qt's
// German and French button texts have none, and some desktops' themes word
// them their own way ("Close without Saving"). Alt+D must discard.
void Label(QMessageBox& box, QMessageBox::StandardButton button, const char* text) {
    box.button(button)->setText(QCoreApplication::translate("Prompts", text));
}

}  // namespace

void CWidgetPrompts::ShowMessage(QWidget* owner, const QString& text, Severity severity) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), text,
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    Label(box, QMessageBox::Ok, QT_TRANSLATE_NOOP("Prompts", "OK"));
    Dress(box, BoxIcon(severity));
    box.exec();
}

SaveChangesAnswer CWidgetPrompts::AskSaveChanges(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setObjectName(QStringLiteral("saveChangesBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    Label(box, QMessageBox::Save, QT_TRANSLATE_NOOP("Prompts", "&Save"));
    Label(box, QMessageBox::Discard, QT_TRANSLATE_NOOP("Prompts", "&Discard"));
    Label(box, QMessageBox::Cancel, QT_TRANSLATE_NOOP("Prompts", "&Cancel"));
    Dress(box, QMessageBox::Warning);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::Save;
        case QMessageBox::Discard:
            return SaveChangesAnswer::Discard;
        default:
            return SaveChangesAnswer::Cancel;
    }
}

bool CWidgetPrompts::AskYesNo(QWidget* owner, const QString& text, SafeAnswer safe) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), text,
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("yesNoBox"));
    // A hasty Enter, or closing the box, must not take what the question
    // warns of, nor throw away what No would.
    const QMessageBox::StandardButton safeButton =
        safe == SafeAnswer::Yes ? QMessageBox::Yes : QMessageBox::No;
    box.setDefaultButton(safeButton);
    box.setEscapeButton(safeButton);
    Label(box, QMessageBox::Yes, QT_TRANSLATE_NOOP("Prompts", "&Yes"));
    Label(box, QMessageBox::No, QT_TRANSLATE_NOOP("Prompts", "&No"));
    Dress(box, QMessageBox::Warning);
    return box.exec() == QMessageBox::Yes;
}

int CWidgetPrompts::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

std::unique_ptr<IFolderPicker> CWidgetPrompts::MakeFolderPicker(QWidget* owner) {
    return std::make_unique<CFolderPicker>(owner);
}

}  // namespace jibeloom
