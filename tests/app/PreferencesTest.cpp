#include "app/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ProfileHome.h"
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
    ScriptedPicker(bool chosen, std::string path) : m_answers{{chosen, std::move(path)}} {}
    explicit ScriptedPicker(std::vector<Answer> answers) : m_answers(std::move(answers)) {}
    void SetTitle(std::string title) override { m_title = std::move(title); }
    void SetStartFolder(std::string folder) override { m_start = std::move(folder); }
    bool Browse() override {
        m_starts.push_back(m_start);
        ++m_browses;
        m_current = static_cast<std::size_t>(m_browses - 1) < m_answers.size()
                        ? m_answers[static_cast<std::size_t>(m_browses - 1)]
                        : Answer{false, ""};
        return m_current.chosen;
    }
    std::string GetPath() const override { return m_current.chosen ? m_current.path : std::string(); }

    std::vector<Answer> m_answers;
    Answer m_current{false, ""};
    std::string m_title;
    std::string m_start = "(not set)";
    std::vector<std::string> m_starts;  // where each Browse opened
    int m_browses = 0;
};

class PreferencesTest : public ::testing::Test {
protected:
    test::ProfileHome m_home;
    CTauntApp m_app{m_home.AppName()};
    std::vector<std::string> m_reloads;
    std::function<void(const std::string&)> m_reload = [this](const std::string& folder) {
        // By the time the catalogue reloads, the folder is stored and in use.
        EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), folder);
        EXPECT_EQ(m_app.m_strGameFolder, folder);
        m_reloads.push_back(folder);
    };
};

TEST_F(PreferencesTest, ChooserIsTitledAndStartsInTheCurrentGameFolder) {
    for (const std::string current : {"/games/Vantelle/", ""}) {
        m_app.m_strGameFolder = current;
        ScriptedPicker picker(false, "");
        RunPreferences(picker, m_app, m_reload);
        EXPECT_EQ(picker.m_title, "Please Locate Your Vantelle Folder");
        EXPECT_EQ(picker.m_start, current);
        EXPECT_EQ(picker.m_browses, 1);
    }
}

TEST_F(PreferencesTest, ChoiceIsStoredMadeTheGameFolderAndReloadedWithOneSeparator) {
    const struct {
        const char* chosen;
        const char* folder;
    } cases[] = {
        {"/games/Shooter", "/games/Shooter/"},
        {"/games/Shooter/", "/games/Shooter/"},
        {"/", "/"},
#ifdef _WIN32
        {"D:\\Games\\Shooter", "D:\\Games\\Shooter\\"},
        {"C:\\", "C:\\"},
#endif
    };
    for (const auto& c : cases) {
        m_reloads.clear();
        m_app.m_strGameFolder = "/old/";
        ScriptedPicker picker(true, c.chosen);
        EXPECT_TRUE(RunPreferences(picker, m_app, m_reload)) << c.chosen;
        EXPECT_EQ(test::Slashed(m_app.m_strGameFolder), test::Slashed(c.folder));
        EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
                  test::Slashed(c.folder));
        EXPECT_EQ(test::Slashed(m_reloads), test::Slashed(std::vector<std::string>{c.folder}));
    }
}

TEST_F(PreferencesTest, CancelOrAChoiceWithoutPathChangesNothing) {
    m_app.WriteProfileString("Settings", "Location", "/games/Vantelle/");
    m_app.m_strGameFolder = "/games/Vantelle/";
    ScriptedPicker cancel(false, "/games/Other");
    ScriptedPicker noPath(true, "");
    for (ScriptedPicker* picker : {&cancel, &noPath}) {
        EXPECT_FALSE(RunPreferences(*picker, m_app, m_reload));
        EXPECT_EQ(m_app.m_strGameFolder, "/games/Vantelle/");
        EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), "/games/Vantelle/");
        EXPECT_TRUE(m_reloads.empty());
    }
}

TEST_F(PreferencesTest, ARefusedChangeOfFolderChangesNothing) {
    m_app.WriteProfileString("Settings", "Location", "/games/Vantelle/");
    m_app.m_strGameFolder = "/games/Vantelle/";
    for (const bool allow : {false, true}) {
        std::vector<std::string> asked;
        ScriptedPicker picker(true, "/games/Other");
        const bool taken = RunPreferences(picker, m_app, m_reload, [&](const std::string& folder) {
            // Asked before anything changes: the old folder is still the one in use.
            EXPECT_EQ(m_app.m_strGameFolder, "/games/Vantelle/");
            asked.push_back(folder);
            return allow;
        });
        EXPECT_EQ(taken, allow);
        EXPECT_EQ(test::Slashed(asked), std::vector<std::string>{"/games/Other/"});
        const std::string expected = allow ? "/games/Other/" : "/games/Vantelle/";
        EXPECT_EQ(test::Slashed(m_app.m_strGameFolder), expected);
        EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")), expected);
        EXPECT_EQ(m_reloads.size(), allow ? 1u : 0u);
    }
}

// A folder that cannot be stored is used all the same, and the user is told
// before the reload shows what the archive says.
TEST_F(PreferencesTest, ChoiceThatCannotBeStoredIsToldAndUsedForTheRun) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows: no file stands in its way";
#else
    namespace fs = std::filesystem;
    const fs::path file = m_home.FileOf(m_home.AppName());
    const fs::path makerFolder = file.parent_path();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
        bool bindsRoot;
    };
    const Case cases[] = {
        {"the settings file is a folder", [&] { fs::create_directories(file); },
         "it is not a regular file", true},
        {"a file where its folder should be", [&] { std::ofstream(makerFolder) << ""; },
         "it cannot be written", true},
        {"its folder closed to writing",
         [&] {
             fs::create_directories(makerFolder);
             fs::permissions(makerFolder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "it cannot be written", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bindsRoot && ::geteuid() == 0) {
            continue;  // permissions do not bind root
        }
        c.make();
        std::vector<std::string> events;
        m_app.m_strGameFolder = "/old/";
        ScriptedPicker picker(true, "/games/Shooter");
        EXPECT_TRUE(RunPreferences(
            picker, m_app, [&](const std::string& folder) { events.push_back("reload " + folder); },
            {}, [&](const std::string& message) { events.push_back(message); }));
        EXPECT_EQ(m_app.m_strGameFolder, "/games/Shooter/");
        EXPECT_EQ(events, (std::vector<std::string>{"Jibeloom could not store the game folder in " +
                                                        file.string() + ": " + c.reason +
                                                        "; it is used for this run only.",
                                                    "reload /games/Shooter/"}));
        fs::permissions(makerFolder, fs::perms::owner_all);
        fs::remove_all(makerFolder);
    }
#endif
}

// A folder with neither autoexec.cfg nor Vantelle2.rez (in any letter case)
// is offered to the user first; No opens the chooser again, in that folder.
TEST_F(PreferencesTest, AFolderWithoutTheGameIsTakenOnlyOnTheUsersWord) {
    const test::TempDir root;
    const auto folder = [&root](const char* name, const char* file) {
        const std::filesystem::path path = root.path() / name;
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
    struct Case {
        const char* what;
        std::vector<ScriptedPicker::Answer> choices;
        std::vector<bool> answers;
        std::optional<std::string> taken;  // none: the old folder stays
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
        m_reloads.clear();
        m_app.WriteProfileString("Settings", "Location", "/games/Vantelle/");
        m_app.m_strGameFolder = "/games/Vantelle/";
        ScriptedPicker picker(c.choices);
        std::vector<std::string> questions;
        std::size_t next = 0;
        const bool taken = RunPreferences(picker, m_app, m_reload, {}, {},
                                          [&](const std::string& text) {
                                              // Asked before anything changes.
                                              EXPECT_EQ(m_app.m_strGameFolder, "/games/Vantelle/");
                                              questions.push_back(text);
                                              return next < c.answers.size() && c.answers[next++];
                                          });
        EXPECT_EQ(taken, c.taken.has_value());
        const std::string expected = c.taken.value_or("/games/Vantelle/");
        EXPECT_EQ(test::Slashed(m_app.m_strGameFolder), test::Slashed(expected));
        EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
                  test::Slashed(expected));
        EXPECT_EQ(m_reloads.size(), c.taken ? 1u : 0u);
        std::vector<std::string> expectedQuestions;
        std::vector<std::string> expectedStarts{"/games/Vantelle/"};
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            expectedQuestions.push_back(NoGameInFolderQuestion(c.asked[i]));
            if (!c.answers[i]) {
                expectedStarts.push_back(c.asked[i]);
            }
        }
        EXPECT_EQ(questions, expectedQuestions);
        EXPECT_EQ(picker.m_starts, expectedStarts);
    }
    EXPECT_EQ(NoGameInFolderQuestion("/home/me/Empty"),
              "/home/me/Empty holds no Vantelle game (no autoexec.cfg, no Vantelle2.rez). Use it "
              "anyway?");
}

}  // namespace
}  // namespace jibeloom
