/*
 * Runs AskForGameFolder against a scripted folder chooser and a scripted question, then checks the
 * folder it returns and what it told each of them. The chooser hands out one answer per Browse and
 * the question one per Ask, and both record their calls in order. When a script runs out, the
 * chooser cancels and the question says No. The fixture makes real folders on disk, because
 * whether a question comes depends on the files a chosen folder holds.
 */
#include "app/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/EnglishText.h"
#include "support/PathText.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

// Answers each Browse as scripted and remembers what it was told.
class ScriptedPicker : public IFolderPicker {
public:
    struct Answer {
        bool chosen;
        std::string path;
    };
    // With a single answer, any Browse after the first is a cancel.
    ScriptedPicker(bool chosen, std::string path) : m_answers{{chosen, std::move(path)}} {}
    explicit ScriptedPicker(std::vector<Answer> answers) : m_answers(std::move(answers)) {}
    void SetTitle(CMessage title) override { m_title = English(title); }
    void SetStartFolder(std::string folder) override { m_start = std::move(folder); }
    // The start folder is recorded at each opening, since a later SetStartFolder overwrites
    // m_start. Past the end of the script the answer is a cancel, so code that keeps reopening the
    // chooser still comes to an end.
    bool Browse() override {
        m_starts.push_back(m_start);
        ++m_browses;
        m_current = static_cast<std::size_t>(m_browses - 1) < m_answers.size()
                        ? m_answers[static_cast<std::size_t>(m_browses - 1)]
                        : Answer{false, ""};
        return m_current.chosen;
    }
    // The path of a cancelled answer is withheld, even when the script gives one.
    std::string GetPath() const override { return m_current.chosen ? m_current.path : std::string(); }

    std::vector<Answer> m_answers;
    Answer m_current{false, ""};
    std::string m_title;
    // Differs from the empty string, which is a start folder a test may expect, so a missing
    // SetStartFolder call shows up.
    std::string m_start = "(not set)";
    std::vector<std::string> m_starts;  // where each Browse opened
    int m_browses = 0;
};

// Answers each question as scripted, and remembers them.
class ScriptedQuestion : public IYesNoQuestion {
public:
    explicit ScriptedQuestion(std::vector<bool> answers = {}) : m_answers(std::move(answers)) {}
    // The question is stored before the answer is looked up, so the size is its number counted
    // from one: the second question makes it 2 and reads m_answers[1]. With no answer left the
    // reply is No.
    bool Ask(const CMessage& question) override {
        m_questions.push_back(English(question));
        return m_questions.size() <= m_answers.size() && m_answers[m_questions.size() - 1];
    }
    void Tell(const CMessage& message) override { m_told.push_back(English(message)); }
    std::vector<bool> m_answers;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_told;
};

// Folders that hold the game, so that no question comes.
class PreferencesTest : public ::testing::Test {
protected:
    // The path comes back without a closing separator, so the tests add "/" to what they expect.
    std::string GameFolder(const char* name) const {
        const std::filesystem::path path = m_root.path() / name;
        std::filesystem::create_directories(path);
        std::ofstream(path / "autoexec.cfg") << "x";
        return path.string();
    }
    test::TempDir m_root;
    ScriptedQuestion m_noQuestion;
};

TEST_F(PreferencesTest, ChooserIsTitledAndStartsInTheCurrentGameFolder) {
    for (const std::string current : {"/games/Vantelle/", ""}) {
        ScriptedPicker picker(false, "");
        EXPECT_EQ(AskForGameFolder(picker, current, m_noQuestion), std::nullopt);
        EXPECT_EQ(picker.m_title, "Please Locate Your Vantelle Folder");
        EXPECT_EQ(picker.m_start, current);
        EXPECT_EQ(picker.m_browses, 1);
    }
}

TEST_F(PreferencesTest, ChoiceIsGivenWithOneSeparator) {
    const std::string game = GameFolder("Shooter");
    // A separator is added only where none stands: the game folder with and without "/" gives the
    // same result, and the root stays "/" rather than "//".
    const struct {
        std::string chosen;
        std::string folder;
    } cases[] = {
        {game, game + "/"},
        {game + "/", game + "/"},
        {"/", "/"},
#ifdef _WIN32
        {"C:\\", "C:\\"},
#endif
    };
    for (const auto& c : cases) {
        ScriptedPicker picker(true, c.chosen);
        ScriptedQuestion yes({true});  // "/" holds no game
        // The "(none)" text makes a missing folder fail the comparison visibly instead of
        // throwing.
        EXPECT_EQ(test::Slashed(AskForGameFolder(picker, "/old/", yes).value_or("(none)")),
                  test::Slashed(c.folder))
            << c.chosen;
    }
}

TEST_F(PreferencesTest, CancelOrAChoiceWithoutPathGivesNoFolder) {
    // The cancelled answer names a folder that does hold the game, so only the cancel itself can
    // explain the empty result.
    ScriptedPicker cancel(false, GameFolder("Other"));
    ScriptedPicker noPath(true, "");
    for (ScriptedPicker* picker : {&cancel, &noPath}) {
        EXPECT_EQ(AskForGameFolder(*picker, "/games/Vantelle/", m_noQuestion), std::nullopt);
        EXPECT_TRUE(m_noQuestion.m_questions.empty());
    }
}

// Windows: the chooser may give a device path ("\\?\C:\..."), which is
// taken in its plain spelling; one that names no folder on a drive is told,
// and the chooser opens again.
TEST_F(PreferencesTest, ADevicePathIsTakenPlainOrToldAndChosenAgain) {
#ifndef _WIN32
    // The skip returns from the test at once; the rest is still compiled on other systems but runs
    // only on Windows.
    GTEST_SKIP() << "only Windows has device paths; a backslash is a letter of a name here";
#endif
    const std::string game = GameFolder("Vantelle");
    // The first choice is refused and the second is the game folder behind a device prefix, so two
    // openings are expected.
    ScriptedPicker picker({{true, R"(\\.\PIPE\jibeloom)"}, {true, R"(\\?\)" + game}});
    ScriptedQuestion question;
    EXPECT_EQ(test::Slashed(AskForGameFolder(picker, R"(C:\old\)", question).value_or("(none)")),
              test::Slashed(game + "/"));
    EXPECT_EQ(question.m_told,
              std::vector<std::string>{R"('\\.\PIPE\jibeloom' is a device path, not a folder on )"
                                       "a drive or a network share: it cannot be the Vantelle "
                                       "folder."});
    EXPECT_TRUE(question.m_questions.empty());
    EXPECT_EQ(picker.m_browses, 2);
}

// A folder with neither autoexec.cfg nor Vantelle2.rez (in any letter case)
// is offered to the user first; No opens the chooser again, in that folder.
TEST_F(PreferencesTest, AFolderWithoutTheGameIsTakenOnlyOnTheUsersWord) {
    // A null file name leaves the folder empty.
    const auto folder = [this](const char* name, const char* file) {
        const std::filesystem::path path = m_root.path() / name;
        std::filesystem::create_directories(path);
        if (file != nullptr) {
            std::ofstream(path / file) << "x";
        }
        return path.string();
    };
    const std::string empty = folder("empty", nullptr);
    const std::string other = folder("other", "readme.txt");
    const std::string cfg = folder("cfg", "AUTOEXEC.CFG");
    const std::string rez = folder("rez", "vantelle2.Rez");
    // answers[i] is the reply to the question about asked[i], so answers must be at least as long
    // as asked.
    struct Case {
        const char* what;
        std::vector<ScriptedPicker::Answer> choices;
        std::vector<bool> answers;
        std::optional<std::string> taken;  // none: no folder chosen
        std::vector<std::string> asked;    // the folders asked about
    };
    const std::vector<Case> cases = {
        {"autoexec.cfg alone", {{true, cfg}}, {}, cfg + "/", {}},
        {"the archive alone", {{true, rez}}, {}, rez + "/", {}},
        {"no game, Yes", {{true, empty}}, {true}, empty + "/", {empty}},
        {"no game, No, then cancelled", {{true, empty}, {false, ""}}, {false}, std::nullopt,
         {empty}},
        {"no game, No, no game again, No, then a game",
         {{true, empty}, {true, other}, {true, cfg}},
         {false, false},
         cfg + "/",
         {empty, other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPicker picker(c.choices);
        ScriptedQuestion question(c.answers);
        const std::optional<std::string> taken =
            AskForGameFolder(picker, "/games/Vantelle/", question);
        EXPECT_EQ(test::Slashed(taken.value_or("(none)")),
                  test::Slashed(c.taken.value_or("(none)")));
        std::vector<std::string> expectedQuestions;
        // The first opening is in the current folder, and each No adds one in the folder just
        // refused. For the last case that gives /games/Vantelle/, then empty, then other.
        std::vector<std::string> expectedStarts{"/games/Vantelle/"};
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            expectedQuestions.push_back(English(NoGameInFolderQuestion(c.asked[i])));
            if (!c.answers[i]) {
                expectedStarts.push_back(c.asked[i]);
            }
        }
        EXPECT_EQ(question.m_questions, expectedQuestions);
        EXPECT_EQ(picker.m_starts, expectedStarts);
    }
    // The cases above build their expected questions with this same function, so its wording is
    // checked literally once.
    EXPECT_EQ(English(NoGameInFolderQuestion("/home/me/Empty")),
              "/home/me/Empty holds no Vantelle game (no autoexec.cfg, no Vantelle2.rez). Use it "
              "anyway?");
}

}  // namespace
}  // namespace jibeloom
