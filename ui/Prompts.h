#pragma once
// What the window asks of the user through modal boxes: a message with an OK
// button, a question, and the choice of a folder. Behind an interface so that tests can
// answer in advance instead of blocking on a real box.

#include <QString>

#include <memory>

#include "app/FolderPickerBase.h"
#include "base/Message.h"
#include "ui/UnsavedTaunts.h"

class QDialog;
class QWidget;

namespace jibeloom {

// Title of every message box of the program.
inline constexpr const char* kMessageBoxTitle = "Jibeloom";

class IPrompts {
public:
    // How serious what a box tells is: the box carries the icon the desktop
    // gives it, so that a failure never looks like a notice.
    enum class Severity {
        Information,
        Warning,
        Error,
    };

    virtual ~IPrompts() = default;

    // A modal box with `text` and an OK button only; returns once it is closed.
    // `owner` may be null (before the main window is on screen).
    virtual void ShowMessage(QWidget* owner, const QString& text, Severity severity) = 0;

    // A modal question with Save, Discard and Cancel; closing it is Cancel.
    // It warns: Discard loses the edits.
    virtual SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& text) = 0;

    // Which answer of a yes-or-no question loses nothing, and is therefore
    // the default and what closing the box answers.
    enum class SafeAnswer { No, Yes };

    // A modal question with Yes and No. With SafeAnswer::No (a question that
    // warns of what Yes takes) No is the default and closing it is No; with
    // SafeAnswer::Yes (No throws something away) the other way round. True for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& text,
                          SafeAnswer safe = SafeAnswer::No) = 0;

    // A folder chooser for one run of the Preferences command.
    virtual std::unique_ptr<IFolderPicker> MakeFolderPicker(QWidget* owner) = 0;

    // Runs one of the window's own dialogs (Preferences) modally; gives its
    // result, QDialog::Accepted or Rejected.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// The box for a message of the core: as serious as the message says.
inline IPrompts::Severity PromptSeverity(MessageSeverity severity) {
    switch (severity) {
        case MessageSeverity::Error:
            return IPrompts::Severity::Error;
        case MessageSeverity::Warning:
            return IPrompts::Severity::Warning;
        case MessageSeverity::Information:
            break;
    }
    return IPrompts::Severity::Information;
}

}  // namespace jibeloom
