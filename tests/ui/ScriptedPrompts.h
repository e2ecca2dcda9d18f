#pragma once
// Prompts answered in advance, so that window tests never block on a box:
// messages are recorded, folder choices come from a queue of answers.

#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    void ShowMessage(QWidget*, const QString& text) override { m_messages.push_back(text); }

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

    std::unique_ptr<IFolderPicker> MakeFolderPicker(QWidget*) override {
        std::optional<std::string> answer;
        if (m_folderAnswers.empty()) {
            ADD_FAILURE() << "a folder chooser opened with no answer prepared";
        } else {
            answer = m_folderAnswers.front();
            m_folderAnswers.pop_front();
        }
        return std::make_unique<Picker>(*this, std::move(answer));
    }

    std::vector<QString> m_messages;
    std::vector<QString> m_questions;
    std::vector<std::string> m_pickerTitles;

private:
    class Picker : public IFolderPicker {
    public:
        Picker(ScriptedPrompts& owner, std::optional<std::string> answer)
            : m_owner(owner), m_answer(std::move(answer)) {}
        void SetTitle(std::string title) override { m_owner.m_pickerTitles.push_back(title); }
        void SetStartFolder(std::string) override {}
        bool Browse() override { return m_answer.has_value(); }
        std::string GetPath() const override { return m_answer.value_or(std::string()); }

    private:
        ScriptedPrompts& m_owner;
        std::optional<std::string> m_answer;
    };

    std::deque<std::optional<std::string>> m_folderAnswers;
    std::deque<SaveChangesAnswer> m_saveAnswers;
};

}  // namespace jibeloom::test
