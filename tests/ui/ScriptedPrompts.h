#pragma once
// Prompts answered in advance, so that window tests never block on a box:
// messages and questions are recorded, answers and folder choices come from
// queues, one folder answer for each time a chooser is shown.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/MessageText.h"
#include "ui/Prompts.h"

namespace jibeloom::test {

class ScriptedPrompts : public IPrompts {
public:
    // The next folder chooser picks `folder`; nullopt cancels it.
    void SetNextFolderAnswer(std::optional<std::string> folder) {
        m_folderAnswers.push_back(std::move(folder));
    }

    // The next save question gets `answer`.
    void SetNextSaveAnswer(SaveChangesAnswer answer) { m_saveAnswers.push_back(answer); }

    // The next yes-or-no question gets `yes`.
    void SetNextYesNoAnswer(bool yes) { m_yesNoAnswers.push_back(yes); }

    void ShowMessage(QWidget*, const QString& text, Severity severity) override {
        m_messages.push_back(text);
        m_severities.push_back(severity);
    }

    SaveChangesAnswer AskSaveChanges(QWidget*, const QString& text) override {
        m_questions.push_back(text);
        if (m_saveAnswers.empty()) {
            ADD_FAILURE() << "a save question came with no answer prepared";
            return SaveChangesAnswer::Cancel;
        }
        const SaveChangesAnswer answer = m_saveAnswers.front();
        m_saveAnswers.pop_front();
        return answer;
    }

    bool AskYesNo(QWidget*, const QString& text, SafeAnswer safe) override {
        m_yesNoSafeAnswers.push_back(safe);
        m_yesNoQuestions.push_back(text);
        if (m_whileAsking) {
            m_whileAsking();
        }
        if (m_yesNoAnswers.empty()) {
            ADD_FAILURE() << "a yes-or-no question came with no answer prepared: "
                          << text.toStdString();
            return false;
        }
        const bool yes = m_yesNoAnswers.front();
        m_yesNoAnswers.pop_front();
        return yes;
    }

    std::unique_ptr<IFolderPicker> MakeFolderPicker(QWidget*) override {
        return std::make_unique<Picker>(*this);
    }

    // The next of the window's dialogs is shown and handed to `steps`, which
    // clicks and types in it as a user would; it must close the dialog.
    // Without steps prepared, a dialog's "browseButton" is clicked, and
    // "cancelButton" if the dialog is still open then: Preferences goes to
    // the folder chooser and ends with it, as when it was the chooser alone.
    void SetNextDialogSteps(std::function<void(QDialog&)> steps) {
        m_dialogSteps.push_back(std::move(steps));
    }

    int RunDialog(QDialog& dialog) override {
        m_dialogTitles.push_back(dialog.windowTitle());
        dialog.show();
        if (!m_dialogSteps.empty()) {
            const std::function<void(QDialog&)> steps = std::move(m_dialogSteps.front());
            m_dialogSteps.pop_front();
            steps(dialog);
        } else if (auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))) {
            browse->click();
            auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"));
            if (dialog.isVisible() && cancel != nullptr) {
                cancel->click();
            }
        }
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog.reject();
        }
        return dialog.result();
    }

    std::vector<QString> m_messages;
    // Of each message, never cleared: back() is the last message's.
    std::vector<Severity> m_severities;
    std::vector<QString> m_questions;  // the save questions
    std::vector<QString> m_yesNoQuestions;
    // Of each yes-or-no question: the answer that loses nothing.
    std::vector<SafeAnswer> m_yesNoSafeAnswers;
    // What happens while a yes-or-no question is on screen, before it is answered.
    std::function<void()> m_whileAsking;
    std::vector<std::string> m_pickerTitles;
    // The title of each of the window's dialogs shown.
    std::vector<QString> m_dialogTitles;
    // Where each chooser shown opened.
    std::vector<std::string> m_pickerStarts;

private:
    class Picker : public IFolderPicker {
    public:
        explicit Picker(ScriptedPrompts& owner) : m_owner(owner) {}
        void SetTitle(CMessage title) override {
            m_owner.m_pickerTitles.push_back(MessageTextUtf8(title));
        }
        void SetStartFolder(std::string folder) override { m_strStart = std::move(folder); }
        bool Browse() override {
            m_owner.m_pickerStarts.push_back(m_strStart);
            m_answer.reset();
            if (m_owner.m_folderAnswers.empty()) {
                ADD_FAILURE() << "a folder chooser opened with no answer prepared";
            } else {
                m_answer = m_owner.m_folderAnswers.front();
                m_owner.m_folderAnswers.pop_front();
            }
            return m_answer.has_value();
        }
        std::string GetPath() const override { return m_answer.value_or(std::string()); }

    private:
        ScriptedPrompts& m_owner;
        std::string m_strStart;
        std::optional<std::string> m_answer;
    };

    std::deque<std::optional<std::string>> m_folderAnswers;
    std::deque<SaveChangesAnswer> m_saveAnswers;
    std::deque<bool> m_yesNoAnswers;
    std::deque<std::function<void(QDialog&)>> m_dialogSteps;
};

}  // namespace jibeloom::test
