#pragma once
// The prompts as the user sees them: QMessageBox, the folder chooser and the
// window's own dialogs, modal.

#include "ui/Prompts.h"

namespace jibeloom {

class CWidgetPrompts : public IPrompts {
public:
    void ShowMessage(QWidget* owner, const QString& text, Severity severity) override;
    SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& text) override;
    bool AskYesNo(QWidget* owner, const QString& text, SafeAnswer safe) override;
    std::unique_ptr<IFolderPicker> MakeFolderPicker(QWidget* owner) override;
    int RunDialog(QDialog& dialog) override;
};

}  // namespace jibeloom
