// The command line, run as the program itself in a scratch home without a
// display: each option, each failure with its exit status and message, and
// --set writing exactly what the window's File > Save writes.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/FakeWinePrefix.h"
#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleCommands.h"
#include "config/RewriteJournal.h"
#include "config/TauntConfig.h"
#include "config/TauntSlots.h"
#include "fixtures/DamagedWav.h"
#include "fixtures/PeWriter.h"
#include "fixtures/RezWriter.h"
#include "jibeloom_version.h"
#include "rez/PrivateTempFolder.h"
#include "support/FileBytes.h"
#include "support/FileClocks.h"
#include "support/PathText.h"
#include "support/ScopedEnv.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/FilledWindow.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "voice/GameSubtitles.h"
#include "voice/VoicePreview.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Binary mode keeps the CR LF line ends as given on Windows too. The stream is a temporary, closed
// at the end of the statement, so the program started afterwards finds the whole file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// As a game session long over leaves the file: a new one is waited on by
// --set, as one that the game may still be writing.
void LeftAlone(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// Every file below `folder`, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by the path below the folder and holding whole contents, so comparing two maps with ==
    // tells of a file that was added, removed, renamed or changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
        }
    }
    return files;
}

// What one run of the program left behind, filled in by Finish().
struct Result {
    // Stays at -1 when the program was killed or crashed instead of exiting.
    int status = -1;
    std::string out;
    // What the program told on standard error, its own lines only (the sound
    // system's libraries may add theirs), without the "jibeloom: " before each.
    std::vector<std::string> told;
    std::string err;  // all of standard error
};

class CommandLineTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // The tests that compare with the window build a CTauntDlg in this process, and Qt needs
        // an application object before the first widget.
        test::EnsureQApplication();
        // GStreamer's plug-in registry and the sound server's client files go
        // here, apart from what a test checks.
        s_cache = std::make_unique<test::TempDir>();
        // This becomes XDG_RUNTIME_DIR, which by its convention belongs to the user alone, hence
        // the owner's permissions and no others.
        fs::create_directory(s_cache->path() / "runtime");
        fs::permissions(s_cache->path() / "runtime", fs::perms::owner_all);
    }
    static void TearDownTestSuite() { s_cache.reset(); }

    CommandLineTest() {
        // The folders have to be there before a run: TMPDIR points at one of them, and
        // fs::is_empty, which the tests call on Tmp() and Config(), throws for a path that does
        // not exist.
        for (const fs::path& dir : {Home(), Config(), Tmp()}) {
            fs::create_directories(dir);
        }
    }

    // The three folders lie side by side in m_dir, where the tests put their games too, so a
    // snapshot of m_dir covers settings, temporary files and game files at once. s_cache lies
    // outside it, so that what the sound libraries write there does not count as a change.
    fs::path Home() const { return m_dir.path() / "home"; }
    fs::path Config() const { return m_dir.path() / "config"; }
    fs::path Tmp() const { return m_dir.path() / "tmp"; }

    // A small sample game in `folder`: the twelve taunts' voices and two more.
    std::string MakeGame(const fs::path& folder, double voiceSeconds = 0.2,
                         bool subtitleModule = true) {
        fs::create_directories(folder);
        CSampleGame game;
        game.m_aVoiceIds = {10001, 10042};
        game.m_dVoiceSeconds = voiceSeconds;
        game.m_bOtherDirectories = false;
        game.m_bSubtitleModule = subtitleModule;
        std::string error;
        EXPECT_TRUE(game.Write(folder.string(), error)) << error;
        LeftAlone(folder / "autoexec.cfg");
        return folder.string();
    }

    QProcess* Start(const QStringList& args, const QString& stdoutFile = {}) {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(Environment());
        if (!stdoutFile.isEmpty()) {
            m_process->setStandardOutputFile(stdoutFile);
        }
        m_process->start(Program(), args);
        EXPECT_TRUE(m_process->waitForStarted(30000));
        return m_process.get();
    }

    // The program's environment: the scratch home, no display, the sound
    // output and the language the test gives.
    QProcessEnvironment Environment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display: nothing here may need one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WINEPREFIX"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("HOME"), QString::fromStdString(Home().string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(Config().string()));
        env.insert(QStringLiteral("XDG_DATA_HOME"),
                   QString::fromStdString((Home() / ".local/share").string()));
        env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(Tmp().string()));
#ifdef _WIN32
        // Where Windows takes its temporary folder from.
        env.insert(QStringLiteral("TMP"), QString::fromStdString(Tmp().string()));
        env.insert(QStringLiteral("TEMP"), QString::fromStdString(Tmp().string()));
#endif
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(s_cache->str()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                   QString::fromStdString((s_cache->path() / "runtime").string()));
        for (const auto& [name, value] : m_soundEnv) {
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        // The program speaks the system's language: English unless a test asks for another.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            env.remove(QString::fromLatin1(name));
        }
        for (const auto& [name, value] : m_localeEnv) {
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        return env;
    }

    // Waits for the end of the process that Start() began and collects its status and output. The
    // text is cleaned in steps: line ends first, then Wine's notes, and only then are the
    // program's own lines picked out for told.
    Result Finish() {
        Result result;
        // The state is looked at first because waitForFinished gives false for a process that has
        // already ended, as it may have when a test has waited for it itself.
        EXPECT_TRUE(m_process->state() == QProcess::NotRunning || m_process->waitForFinished(60000))
            << "the program did not end";
        result.status =
            m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
        result.out = Lines(m_process->readAllStandardOutput().toStdString());
        result.err = WithoutWinesNotes(Lines(m_process->readAllStandardError().toStdString()));
        std::istringstream err(result.err);
        for (std::string line; std::getline(err, line);) {
            if (line.starts_with("jibeloom: ")) {
                // 10 is the length of "jibeloom: ". A line without that beginning is found in err
                // alone.
                result.told.push_back(line.substr(10));
            }
        }
        return result;
    }

    // The program's lines end as its platform's text files do, in CR LF on
    // Windows: compared as lines, with LF.
    static std::string Lines(std::string text) {
#ifdef _WIN32
        std::string lines;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Drops a CR only where an LF follows directly. A CR on its own is part of the text
            // and stays, so an output that holds one by mistake still fails its comparison.
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                lines += text[i];
            }
        }
        return lines;
#else
        return text;
#endif
    }

    // Under Wine, Wine's own notes ("0134:err:mmdevapi:...") land on the
    // program's standard error too: they are Wine's, not the program's.
    static std::string WithoutWinesNotes(const std::string& text) {
#ifdef _WIN32
        std::istringstream in(text);
        std::string kept;
        for (std::string line; std::getline(in, line);) {
            // Four hex digits and a colon, as in "0134:". The program's own lines cannot match:
            // the fifth character of "jibeloom: " is an l, not a colon.
            const bool wines = line.size() > 5 && line[4] == ':' &&
                               std::all_of(line.begin(), line.begin() + 4, [](char c) {
                                   return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                               });
            if (!wines) {
                // The line end is put back because getline takes it off. A last line that had none
                // gets one here.
                kept += line + "\n";
            }
        }
        return kept;
#else
        return text;
#endif
    }

    // For tests that need nothing from the program while it runs. It returns when the program has
    // ended.
    Result Run(const QStringList& args, const QString& stdoutFile = {}) {
        Start(args, stdoutFile);
        return Finish();
    }

    static QString Q(const fs::path& path) {
        return QString::fromStdString(path.string());
    }

#ifdef _WIN32
    // The program keeps its setting in the registry under its own file name,
    // which no environment redirects: each test runs a link of its own to it,
    // so that tests running at the same time, and the user's own setting,
    // stay apart. The link's key goes with the test.
    QString Program() {
        if (m_program.empty()) {
            m_program = m_bin.path() /
                        (m_profile.AppName() + fs::path(JIBELOOM_PROGRAM).extension().string());
            std::error_code error;
            fs::create_hard_link(JIBELOOM_PROGRAM, m_program, error);
            if (error) {
                fs::copy_file(JIBELOOM_PROGRAM, m_program);
            }
        }
        return Q(m_program);
    }
    test::ProfileHome m_profile;
    test::TempDir m_bin;
    fs::path m_program;
#else
    static QString Program() {
        return QStringLiteral(JIBELOOM_PROGRAM);
    }
#endif

    static inline std::unique_ptr<test::TempDir> s_cache;
    test::TempDir m_dir;
    std::unique_ptr<QProcess> m_process;
    test::SoundEnv m_soundEnv;  // the sound output the program is given
    // A test that assigns its own map replaces this entry too, so it has to name LANG again if it
    // wants one.
    std::map<std::string, std::string> m_localeEnv{{"LANG", "C.UTF-8"}};
};

// What --show prints for a game from MakeGame whose autoexec.cfg is untouched: slot name, blank,
// voice ID, in the order of the slots.
constexpr const char* kShownSample =
    "DM0 10000\nDM1 10005\nDM2 10010\nDM3 10100\nHARM0 11000\nHARM1 11234\nHARM2 11500\n"
    "HARM3 12000\nUnity0 12345\nUnity1 13000\nUnity2 13500\nUnity3 13757\n";
constexpr const char* kSeeHelp = " See --help.";

TEST_F(CommandLineTest, EachOptionAndEachFailureGivesItsStatusAndTheWindowsWords) {
    const std::string game = MakeGame(m_dir.path() / "game");
    const std::string noCfg = MakeGame(m_dir.path() / "no-cfg");
    fs::remove(fs::path(noCfg) / "autoexec.cfg");
    const std::string noArchive = MakeGame(m_dir.path() / "no-archive");
    fs::remove(fs::path(noArchive) / "Vantelle2.rez");
    // Two slots without a line, one line without a value.
    const std::string fewLines = MakeGame(m_dir.path() / "few-lines");
    WriteFile(fs::path(fewLines) / "autoexec.cfg",
              "\"TauntDM0\" \"10000\"\r\n\"TauntDM1\" \"\"\r\n\"TauntHARM0\" \"11000\"\r\n");
    LeftAlone(fs::path(fewLines) / "autoexec.cfg");
    // The file has a second name, which keeps the old content.
    const std::string linked = MakeGame(m_dir.path() / "linked");
    fs::create_hard_link(fs::path(linked) / "autoexec.cfg", fs::path(linked) / "taunts.bak");
    const std::string missing = (m_dir.path() / "missing").string();
    const std::string hostile = (m_dir.path() / "\x1b[31mred\nline").string();
    const auto G = [](const std::string& folder) {
        return QStringList{QStringLiteral("--game-folder"), QString::fromStdString(folder)};
    };
    const std::string noFolder =
        "No Vantelle folder is known yet. Please locate your Vantelle Folder with --game-folder "
        "DIR.";
    // The archive as spelt on disk.
    const std::string capitals = MakeGame(m_dir.path() / "capitals");
    test::Respell(fs::path(capitals) / "Vantelle2.rez", fs::path(capitals) / "VANTELLE2.REZ");

    struct Case {
        const char* name;
        QStringList args;
        int status;
        std::string out;
        std::vector<std::string> told;
        bool writes = false;
    };
    const std::vector<Case> cases = {
        {"version", {"--version"}, kExitOk, "Jibeloom " JIBELOOM_VERSION_TEXT "\n", {}},
        {"version, short", {"-v"}, kExitOk, "Jibeloom " JIBELOOM_VERSION_TEXT "\n", {}},
        {"show", G(game) << "--show", kExitOk, kShownSample, {}},
        {"show, the game folder's argument after it",
         QStringList{"--show"} + G(game),
         kExitOk,
         kShownSample,
         {}},
        {"show without any game folder", {"--show"}, kExitNoGameFolder, "", {noFolder}},
        {"list without any game folder", {"--list"}, kExitNoGameFolder, "", {noFolder}},
        {"the toolkit's options beside a command",
         QStringList{"-platform", "offscreen", "--show", "-style", "Fusion", "-style=Windows",
                     "--reverse"} +
             G(game),
         kExitOk,
         kShownSample,
         {}},
        {"a word after one dash, without a display",
         {"-bogus"},
         kExitBadArguments,
         "",
         {std::string("Unknown option: -bogus.") + kSeeHelp}},
        {"list with a folder that is not there",
         G(missing) << "--list",
         kExitNoGameFolder,
         "",
         {"The Vantelle folder '" + missing + "/' does not exist."}},
        {"a folder named with control characters",
         G(hostile) << "--show",
         kExitNoGameFolder,
         "",
         {"The Vantelle folder '" + m_dir.str() + "/\\x1b[31mred\\nline/' does not exist."}},
        {"window with a folder that is not there",
         G(missing),
         kExitNoGameFolder,
         "",
         {"The Vantelle folder '" + missing + "/' does not exist."}},
        {"show without autoexec.cfg",
         G(noCfg) << "--show",
         kExitReadFailed,
         "",
         {"Could not read 'autoexec.cfg': the file is not in the game folder."}},
        {"set without autoexec.cfg",
         G(noCfg) << "--set"
                  << "DM0=10042",
         kExitSaveFailed,
         "",
         {"Could not write 'autoexec.cfg': the file is not in the game folder."}},
        {"set of slots without a line",
         G(fewLines) << "--set"
                     << "DM0=10042"
                     << "HARM3=10042"
                     << "Unity0=10001",
         kExitSaveFailed,
         "",
         {"Harm Taunt 4 has no line in autoexec.cfg: its value was not saved.",
          "Unity Taunt 1 has no line in autoexec.cfg: its value was not saved."}},
        {"set beside a line without a value",
         G(fewLines) << "--set"
                     << "DM0=10042",
         kExitOk,
         std::string("Taunt Settings Applied to 'Vantelle'!") + "\n",
         {"Death Match Taunt 2 is empty: its line in autoexec.cfg was left as it was."},
         true},
        {"set on a file with another name",
         G(linked) << "--set"
                   << "DM0=10042",
         kExitOk,
         std::string("Taunt Settings Applied to 'Vantelle'!") + "\n",
         {"'autoexec.cfg' had 1 other name (a hard link); it keeps the old content."},
         true},
        {"set without any game folder", {"--set", "DM0=10042"}, kExitNoGameFolder, "", {noFolder}},
        {"set with a word for a voice",
         G(game) << "--set"
                 << "DM0=abc",
         kExitBadArguments,
         "",
         {std::string("--set DM0=abc: 'abc' is not a voice ID.") + kSeeHelp}},
        {"set with a leading zero",
         G(game) << "--set"
                 << "DM0=010042",
         kExitBadArguments,
         "",
         {std::string("--set DM0=010042: '010042' is not a voice ID.") + kSeeHelp}},
        {"set with no voice",
         G(game) << "--set"
                 << "DM0=",
         kExitBadArguments,
         "",
         {std::string("--set DM0=: '' is not a voice ID.") + kSeeHelp}},
        {"set of an ID that no voice line has",
         G(game) << "--set"
                 << "DM0=10042"
                 << "HARM1=99999",
         kExitBadArguments,
         "",
         {std::string("No voice line has the ID 99999 (HARM1=99999).") + kSeeHelp}},
        {"set of a negative ID",
         G(game) << "--set"
                 << "DM0=-5",
         kExitBadArguments,
         "",
         {std::string("No voice line has the ID -5 (DM0=-5).") + kSeeHelp}},
        {"set of the ID after the last voice line",
         G(game) << "--set"
                 << "Unity 4=13758",
         kExitBadArguments,
         "",
         {std::string("No voice line has the ID 13758 (Unity 4=13758).") + kSeeHelp}},
        {"set of the last voice line of all",
         G(game) << "--set"
                 << "DM0=14000",
         kExitOk,
         std::string("Taunt Settings Applied to 'Vantelle'!") + "\n",
         {},
         true},
        {"set with an unknown slot",
         G(game) << "--set"
                 << "DM4=10042",
         kExitBadArguments,
         "",
         {std::string("--set DM4=10042: there is no taunt slot 'DM4'. The slots are DM0 to DM3, "
                      "HARM0 to HARM3 and Unity0 to Unity3, or the English name, such as "
                      "\"Death Match 1\".") +
          kSeeHelp}},
        {"set without =",
         G(game) << "--set"
                 << "DM0",
         kExitBadArguments,
         "",
         {std::string("--set DM0: give a slot and a voice ID as SLOT=ID.") + kSeeHelp}},
        {"set of one slot twice, by name and by caption",
         G(game) << "--set"
                 << "DM0=10042"
                 << "Death Match 1=10001",
         kExitBadArguments,
         "",
         {std::string("--set Death Match 1=10001: DM0 is already set by DM0=10042.") + kSeeHelp}},
        {"set without a value",
         {"--set"},
         kExitBadArguments,
         "",
         {std::string("Missing value after '--set'.") + kSeeHelp}},
        {"two commands",
         G(game) << "--list"
                 << "--show",
         kExitBadArguments,
         "",
         {std::string("Choose one of --list, --show, --set, --play and --find-games, not --list "
                      "and --show.") +
          kSeeHelp}},
        {"a lookup and a command",
         {"--find-games", "--show"},
         kExitBadArguments,
         "",
         {std::string("Choose one of --list, --show, --set, --play and --find-games, not --show "
                      "and --find-games.") +
          kSeeHelp}},
        {"unknown option",
         {"--bogus"},
         kExitBadArguments,
         "",
         {std::string("Unknown option: --bogus.") + kSeeHelp}},
        {"unknown options, long and a group of letters",
         {"--bogus=1", "-vq", "--show", "--bogus"},
         kExitBadArguments,
         "",
         {std::string("Unknown options: --bogus, -vq.") + kSeeHelp}},
        {"a stray argument",
         G(game) << "--show"
                 << "DM0=1",
         kExitBadArguments,
         "",
         {std::string("Unexpected argument 'DM0=1'.") + kSeeHelp}},
        {"a game folder without its name",
         {"--game-folder"},
         kExitBadArguments,
         "",
         {std::string("Missing value after '--game-folder'.") + kSeeHelp}},
        {"an empty game folder",
         G("") << "--show",
         kExitBadArguments,
         "",
         {std::string("--game-folder needs the Vantelle folder's name.") + kSeeHelp}},
        {"play with a word for a voice",
         G(game) << "--play"
                 << "ten",
         kExitBadArguments,
         "",
         {std::string("--play ten: 'ten' is not a voice ID.") + kSeeHelp}},
        {"play of an ID that no voice line has",
         G(game) << "--play"
                 << "99999",
         kExitBadArguments,
         "",
         {std::string("No voice line has the ID 99999.") + kSeeHelp}},
        {"play",
         G(game) << "--play"
                 << "10042",
         kExitOk,
         "",
         {}},
        {"play of a voice the archive lacks",
         G(game) << "--play"
                 << "10002",
         kExitPlayFailed,
         "",
         {"Voice 10002 is not in Vantelle2.rez."}},
        {"play of a voice the archive lacks, the archive in capitals",
         G(capitals) << "--play"
                     << "10002",
         kExitPlayFailed,
         "",
         {"Voice 10002 is not in VANTELLE2.REZ."}},
        {"play without the archive",
         G(noArchive) << "--play"
                      << "10042",
         kExitPlayFailed,
         "",
         {"Error opening: " + noArchive + "/Vantelle2.rez (does not exist)",
          "The voice cannot be played: Vantelle2.rez could not be opened."}},
    };
    // A voice plays on a sound output of the test's own.
    const test::PrivatePulse pulse;
    m_soundEnv = pulse.Environment();
    bool passedOver = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (pulse.Server().empty() && c.status == kExitOk && c.args.contains("--play")) {
            passedOver = true;
            continue;
        }
        const auto before = Snapshot(m_dir.path());
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(test::Slashed(result.told), test::Slashed(c.told));
        // Nothing written: no game file, no setting, no temporary file left.
        if (!c.writes) {
            EXPECT_EQ(Snapshot(m_dir.path()), before);
        }
        EXPECT_TRUE(fs::is_empty(Tmp()));
    }
    if (passedOver) {
        GTEST_SKIP() << "a voice's playing was not tried: " << pulse.WhyNot();
    }
}

// Where no output answers, the voice is not played silently: the one line the
// window shows too, and the play's own status.
TEST_F(CommandLineTest, PlayWithoutASoundOutputSaysSoAndFails) {
    const std::string game = MakeGame(m_dir.path() / "game");
    const test::NoSoundOutput none;
    m_soundEnv = none.Environment();
#ifdef _WIN32
    if (!test::NoSoundOutput::UnderWine()) {
        GTEST_SKIP() << test::NoSoundOutput::kWhyNotUnderWine;
    }
    none.LeaveOutOf(fs::path(Program().toStdString()).filename().string());
#endif
    const Result result = Run({"--game-folder", Q(game), "--play", "10042"});
    EXPECT_EQ(result.status, kExitPlayFailed);
    ASSERT_EQ(result.told.size(), 1u) << result.err;
    EXPECT_TRUE(
        result.told[0].starts_with("No sound output was found, so the voice cannot be heard: "))
        << result.told[0];
    // The system's words end the line with their own mark only (Wine's "...!").
    EXPECT_EQ(result.told[0].find("!."), std::string::npos) << result.told[0];
    // Nothing else: the sound libraries' probing of the outputs keeps quiet.
    EXPECT_EQ(result.err, "jibeloom: " + result.told[0] + "\n");
    EXPECT_TRUE(fs::is_empty(Tmp()));
}

// A voice whose header no decoder may see is told as damaged, in our one
// line and nothing of the sound system's, with the play's own status.
TEST_F(CommandLineTest, PlayOfAVoiceWithADamagedHeaderSaysSoAloneAndFails) {
    const std::string game = MakeGame(m_dir.path() / "game");
    const std::vector<DamagedWav> damaged = DamagedWavHeaders();
    const auto find = [&damaged](const std::string& what) -> const DamagedWav& {
        return *std::find_if(damaged.begin(), damaged.end(),
                             [&what](const DamagedWav& d) { return d.what == what; });
    };
    const std::pair<int, std::string> voices[] = {
        {10000, "MS ADPCM, 0 samples per block"},
        {10001, "byte rate 0"},
        {10042, "sample rate 0xFFFFFFFF"},
        {10043, "MS ADPCM, a block of its header and one byte"},
    };
    RezWriter archive;
    const RezWriter::DirId voice = archive.AddDirectory(archive.Root(), "Voice");
    for (const auto& [id, what] : voices) {
        const std::vector<std::uint8_t>& bytes = find(what).bytes;
        archive.AddResource(voice, std::to_string(id), "WAV", {bytes.begin(), bytes.end()});
    }
    ASSERT_TRUE(archive.WriteFile((fs::path(game) / "Vantelle2.rez").string()));
    // Where the test has an output of its own the parser would have been reached.
    const test::PrivatePulse pulse;
    m_soundEnv = pulse.Environment();
    for (const auto& [id, what] : voices) {
        SCOPED_TRACE(what);
        const Result result = Run({"--game-folder", Q(game), "--play", QString::number(id)});
        EXPECT_EQ(result.status, kExitPlayFailed);
        EXPECT_EQ(result.err, "jibeloom: Voice " + std::to_string(id) +
                                  " cannot be played: its sound data is damaged (" +
                                  find(what).field + ").\n");
        EXPECT_TRUE(fs::is_empty(Tmp()));
    }
}

TEST_F(CommandLineTest, HelpNamesEveryOptionAndTheExitStatuses) {
    const Result result = Run({"--help"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.told.empty());
    for (const char* text : {"--help", "--version", "--game-folder <DIR>", "--list", "--show",
                             "--set <SLOT=ID>", "--play <ID>", "--find-games", "Exit status:"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
    // The program as it was typed: on Windows without its .com, as cmd and
    // PowerShell users type it.
#ifdef _WIN32
    const std::string typed = fs::path(Program().toStdString()).stem().string();
#else
    const std::string typed = Program().toStdString();
#endif
    EXPECT_TRUE(result.out.starts_with("Usage: " + typed + " [options]"))
        << result.out.substr(0, result.out.find('\n'));

    // Windows programs answer /? with their help; elsewhere it is a word like any other.
    const Result slashed = Run({"/?"});
#ifdef _WIN32
    EXPECT_EQ(slashed.status, kExitOk);
    EXPECT_EQ(slashed.out, result.out);
#else
    EXPECT_EQ(slashed.status, kExitBadArguments);
    EXPECT_EQ(slashed.told,
              std::vector<std::string>{std::string("Unexpected argument '/?'.") + kSeeHelp});
#endif
}

// A reader that stops early (`jibeloom --list | head -1`) has what it
// wanted: the output ends without a word, as SIGPIPE ends it, also where the
// program was started with SIGPIPE ignored.
TEST_F(CommandLineTest, OutputItsReaderStopsTakingEndsQuietly) {
#ifdef _WIN32
    GTEST_SKIP() << "this process would read the whole list before its pipe closed; "
                    "scripts/test-windows closes Jibeloom.com's pipe under Wine";
#else
    const std::string game = MakeGame(m_dir.path() / "game");
    std::vector<std::string> environment;
    for (const QString& entry : Environment().toStringList()) {
        environment.push_back(entry.toStdString());
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = Program().toStdString();
    std::string option = "--game-folder";
    std::string folder = game;
    std::string list = "--list";
    char* argv[] = {program.data(), option.data(), folder.data(), list.data(), nullptr};
    const fs::path errFile = m_dir.path() / "err";
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as it comes");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(pipe[1], 1);
            ::dup2(err, 2);
            ::close(pipe[0]);
            ::close(pipe[1]);
            ::execve(argv[0], argv, envp.data());
            ::_exit(126);
        }
        ::close(pipe[1]);
        // The first line, and no more: the list is several times what the
        // pipe holds, so the program is still writing when it closes.
        char first[6] = {};
        EXPECT_EQ(::read(pipe[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(std::string(first, sizeof first), "10000\t");
        EXPECT_EQ(ReadFile(errFile), "");
        if (ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitPipeClosed) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        }
    }
#endif
}

// The commands load Qt Core and the system's own libraries: nothing of the
// window's toolkit or the window system.
TEST_F(CommandLineTest, CommandsLoadNothingOfTheWindowToolkit) {
#ifdef _WIN32
    GTEST_SKIP() << "Qt is linked into the Windows programs: ConsoleProgramHoldsNoWindowToolkit "
                    "reads the program's symbols and imports";
#else
    const std::string game = MakeGame(m_dir.path() / "game");
    const std::vector<QStringList> commands = {
        {"--version"},
        {"--help"},
        {"--find-games"},
        {"--game-folder", Q(game), "--list"},
        {"--game-folder", Q(game), "--show"},
        {"--game-folder", Q(game), "--set", "DM0=10042"},
        {"--bogus"},
    };
    const std::vector<std::string> windowLibraries = {
        "libQt6Gui", "libQt6Widgets", "libQt6Dbus",    "libxcb",      "libX11", "libwayland",
        "libEGL",    "libGL",         "libfontconfig", "libfreetype", "libgst"};
    m_soundEnv.emplace_back("LD_DEBUG", "libs");
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result result = Run(args);
        std::vector<std::string> loaded;
        std::istringstream lines(result.err);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("calling init: ");
            if (at != std::string::npos) {
                loaded.push_back(fs::path(line.substr(at + 14)).filename().string());
            }
        }
        ASSERT_FALSE(loaded.empty()) << "the dynamic linker told nothing";
        EXPECT_NE(
            std::find_if(loaded.begin(), loaded.end(),
                         [](const std::string& lib) { return lib.starts_with("libQt6Core"); }),
            loaded.end());
        for (const std::string& lib : loaded) {
            for (const std::string& window : windowLibraries) {
                EXPECT_FALSE(lib.starts_with(window)) << lib;
            }
        }
    }
#endif
}

// A start without a command is the window's: the window program takes over
// with the same arguments and streams. Without it, that is told.
TEST_F(CommandLineTest, StartWithoutACommandHandsOverToTheWindowProgram) {
    const std::string game = MakeGame(m_dir.path() / "game");
#ifndef _WIN32
    m_soundEnv.emplace_back("JIBELOOM_BENCH_FIRST_PAINT", "1");
    const Result shown = Run({"-platform", "offscreen", "--game-folder", Q(game)});
    EXPECT_EQ(shown.status, kExitOk) << shown.err;
    EXPECT_TRUE(shown.out.starts_with("first-paint-ns ")) << shown.out;
#endif
    // A copy of the program away from its installation.
    test::TempDir elsewhere;
    const fs::path alone = elsewhere.path() / "bin" / fs::path(JIBELOOM_PROGRAM).filename();
    fs::create_directories(alone.parent_path());
    fs::copy_file(JIBELOOM_PROGRAM, alone);
    QProcess process;
    process.start(Q(alone), {"--game-folder", Q(game)});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 127);
    const std::string err = WithoutWinesNotes(Lines(process.readAllStandardError().toStdString()));
    EXPECT_TRUE(err.starts_with("jibeloom: Could not start the window program '")) << err;
}

// The language comes from the system's locale as Qt reads it (LC_ALL, then
// LC_MESSAGES and LANG; LANGUAGE's list first), also where the C library has
// no such locale generated: our texts, Qt's own ("Aufruf:"), and the core's
// messages, translated where they are told.
TEST_F(CommandLineTest, TellsInTheLanguageOfTheSystemLocale) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows takes the language from the user's settings, not from LANG or LANGUAGE";
#endif
    const std::string missing = (m_dir.path() / "missing").string();
    const std::string empty = (m_dir.path() / "empty").string();
    fs::create_directories(empty);
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        QStringList args;
        int status;
        std::vector<std::string> out;  // each somewhere in standard output
        std::string told;              // the first message, whole
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}},
         {"--help"},
         kExitOk,
         {"Aufruf:", "  -h, --help           Diese Hilfe anzeigen und beenden.",
          "Exit-Status: 0 erledigt", "Datei\u00a0>\u00a0Speichern"},
         ""},
        {{{"LANG", "de_DE.UTF-8"}},
         {"--bogus"},
         kExitBadArguments,
         {},
         "Unbekannte Option: --bogus. Siehe --help."},
        {{{"LANG", "de_DE.UTF-8"}},
         {"--set", "DM0=12x"},
         kExitBadArguments,
         {},
         "--set DM0=12x: „12x“ ist keine Sprachzeilen-ID. Siehe --help."},
        // Told before the window's toolkit starts.
        {{{"LANG", "de_DE.UTF-8"}},
         {"--game-folder", QString::fromStdString(missing)},
         kExitNoGameFolder,
         {},
         "Der Vantelle-Ordner „" + missing + "/“ existiert nicht."},
        // A message of the core.
        {{{"LANG", "de_DE.UTF-8"}},
         {"--game-folder", QString::fromStdString(empty), "--show"},
         kExitReadFailed,
         {},
         "„autoexec.cfg“ ließ sich nicht lesen: Die Datei liegt nicht im Spielordner."},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}},
         {"--help"},
         kExitOk,
         // A menu's path is never cut in two.
         {"Utilisation", "Affiche cette aide et quitte.", "Code de sortie",
          "Fichier\u00a0>\u00a0Enregistrer"},
         ""},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}},
         {"--bogus"},
         kExitBadArguments,
         {},
         "Option inconnue\u00a0: --bogus. Voir --help."},
        // English first in the user's list: our texts are English, whatever follows.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en:de"}},
         {"--help"},
         kExitOk,
         {"Usage:", "Show this help and exit.", "Exit status:"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString() + " in " + c.env.begin()->second);
        m_localeEnv = c.env;
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        for (const std::string& text : c.out) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
        }
        if (c.told.empty()) {
            EXPECT_TRUE(result.told.empty()) << result.err;
        } else {
            ASSERT_FALSE(result.told.empty()) << result.err;
            EXPECT_EQ(result.told[0], c.told);
        }
    }

    // A voice line without a subtitle in the list, in the user's words; the
    // game's own subtitles as they are.
    const std::string plain = MakeGame(m_dir.path() / "plain", 0.2, false);
    for (const auto& [language, placeholder] :
         {std::pair{"de_DE.UTF-8", "10000\t(kein Untertitel)\n"},
          std::pair{"fr_FR.UTF-8", "10000\t(pas de sous-titre)\n"}}) {
        SCOPED_TRACE(language);
        m_localeEnv = Env{{"LANG", language}};
        const Result list = Run({"--game-folder", QString::fromStdString(plain), "--list"});
        EXPECT_EQ(list.status, kExitOk);
        EXPECT_EQ(list.out.find(placeholder), 0u);
        EXPECT_EQ(list.out.find("(no subtitle)"), std::string::npos);
    }
    const QString subtitled = QString::fromStdString(MakeGame(m_dir.path() / "subtitled"));
    const auto line10001 = [&](const char* language) {
        m_localeEnv = Env{{"LANG", language}};
        const std::string out = Run({"--game-folder", subtitled, "--list"}).out;
        const std::size_t at = out.find("\n10001\t");
        return at == std::string::npos ? std::string()
                                       : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    };
    const std::string english = line10001("C.UTF-8");
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, "10001\t(no subtitle)");
    EXPECT_EQ(line10001("de_DE.UTF-8"), english);
}

// The statuses as a list of "N text" after "Exit status:", comma-separated.
std::vector<int> HelpExitStatuses(const std::string& help) {
    std::vector<int> statuses;
    // 12 is the length of "Exit status:", so the items begin right after the colon.
    std::istringstream items(help.substr(help.find("Exit status:") + 12));
    for (std::string item; std::getline(items, item, ',');) {
        // stoi passes over leading blanks and stops at the first character that is no digit, so "
        // 2 some text" gives 2. It throws if an item does not begin with a number: a text in this
        // part of the help must not have a comma of its own.
        statuses.push_back(std::stoi(item));
    }
    return statuses;
}

// The ".B N" items of the manual page's EXIT STATUS section.
std::vector<int> ManualExitStatuses(const std::string& page) {
    std::vector<int> statuses;
    std::istringstream lines(page);
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH")) {
            // Any other .SH heading ends the section, so numbers in bold elsewhere on the page are
            // not taken for statuses.
            inSection = line == ".SH EXIT STATUS";
        } else if (inSection && line.starts_with(".B ") && line.size() > 3 &&
                   std::isdigit(static_cast<unsigned char>(line[3]))) {
            // 3 is the length of ".B ". The size check before it keeps line[3] within the line,
            // and a bold word that does not start with a digit is passed over.
            statuses.push_back(std::stoi(line.substr(3)));
        }
    }
    return statuses;
}

TEST_F(CommandLineTest, TheManualPageTellsEveryExitStatusThatHelpTells) {
    const Result help = Run({"--help"});
    ASSERT_EQ(help.status, kExitOk);
    std::vector<int> told = HelpExitStatuses(help.out);
    std::vector<int> documented = ManualExitStatuses(ReadFile(JIBELOOM_MAN_PAGE));
    std::sort(told.begin(), told.end());
    std::sort(documented.begin(), documented.end());
    EXPECT_EQ(told,
              (std::vector<int>{kExitOk, kExitOutputFailed, kExitBadArguments, kExitNoGameFolder,
                                kExitSaveFailed, kExitReadFailed, kExitPlayFailed}));
    EXPECT_EQ(documented, told);
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsAFailure) {
    const std::string game = MakeGame(m_dir.path() / "game");
    // On Linux, writing to /dev/full fails with "no space left". Output to a file is buffered, so
    // the error may not show until the buffer is flushed, and the program has to notice it there
    // as well.
    const Result result = Run({"--game-folder", Q(game), "--list"}, QStringLiteral("/dev/full"));
    EXPECT_EQ(result.status, kExitOutputFailed);
    EXPECT_EQ(result.told,
              std::vector<std::string>{"Could not write the output: No space left on device."});
}

TEST_F(CommandLineTest, ListIsTheWindowsVoiceListAsIdTabText) {
    const std::string game = MakeGame(m_dir.path() / "game");
    const Result result = Run({"--game-folder", Q(game), "--list"});
    ASSERT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.told.empty());

    // The window on the same game, its list as it shows it.
    const test::ProfileHome profile;
    CTauntApp app(profile.AppName());
    test::ScriptedPrompts prompts;
    CTauntDlg dialog(app, prompts, CSettledGameFolder{game + "/", {}}, CVoiceLineTable::BuiltIn(),
                     "fakesink");
    dialog.OnInitDialog();
    ASSERT_TRUE(test::WaitForVoiceList(dialog));
    std::istringstream lines(result.out);
    int row = 0;
    for (std::string line; std::getline(lines, line); ++row) {
        ASSERT_LT(row, dialog.VoiceList()->count());
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, tab) + " - " + line.substr(tab + 1),
                  dialog.VoiceList()->itemText(row).toStdString());
    }
    EXPECT_EQ(row, dialog.VoiceList()->count());
    EXPECT_EQ(row, 3758);
    // The game's own subtitles, not only the built-in texts.
    EXPECT_EQ(result.out.find("10001\t(no subtitle)\n"), std::string::npos);
}

TEST_F(CommandLineTest, ListKeepsOneVoiceALineWhateverTheSubtitlesHold) {
    const fs::path game = MakeGame(m_dir.path() / "game", 0.2, false);
    PeWriter module;
    for (std::uint32_t id = 10000; id < 10000 + kMinSubtitleLines; ++id) {
        module.AddString(id, id == 10003 ? "Up!\r\nNow.\tGo\x01" : "Line " + std::to_string(id));
    }
    // Control characters past the first eight bytes, beside ones above ASCII.
    module.AddString(10005, "Caf\u00e9 au lait\x7fnoir\x1f");
    ASSERT_TRUE(module.WriteFile((game / "Voices.dll").string()));

    const Result result = Run({"--game-folder", Q(game), "--list"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_NE(result.out.find("\n10003\tUp! Now. Go \n10004\tLine 10004\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n10005\tCaf\u00e9 au lait noir \n10006\t"), std::string::npos);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 3758);
}

// A file whose taunt lines a save treats in every way it can: a slot given
// twice (the last value wins at reading; a save that leaves the slot alone
// leaves both lines as they are),
// a comment after a value, a tab before one, an LF among CR LF line ends,
// another setting between, and a last line without its end.
constexpr const char* kQuirkyCfg =
    "// taunts\r\n"
    "\"TauntDM0\" \"10000\"\r\n"
    "\"TauntDM1\"\t\"10001\" // mine\r\n"
    "\"TauntDM2\" \"10002\"\n"
    "\"TauntDM3\" \"10003\"\r\n"
    "\"TauntHARM0\" \"11000\"\r\n"
    "\"TauntHARM1\" \"11001\"\r\n"
    "\"TauntHARM2\" \"11002\"\r\n"
    "\"TauntHARM3\" \"11003\"\r\n"
    "\"Sensitivity\" \"3\"\r\n"
    "\"TauntUnity0\" \"12000\"\r\n"
    "\"TauntUnity1\" \"12001\"\r\n"
    "\"TauntUnity2\" \"12002\"\r\n"
    "\"TauntDM0\" \"10009\"\r\n"
    "\"TauntUnity3\" \"12003\"";

TEST_F(CommandLineTest, SetSavesExactlyAsTheWindowAndShowReadsItBack) {
    const std::string windowGame = MakeGame(m_dir.path() / "window");
    const std::string cliGame = MakeGame(m_dir.path() / "cli");
    WriteFile(fs::path(windowGame) / "autoexec.cfg", kQuirkyCfg);
    WriteFile(fs::path(cliGame) / "autoexec.cfg", kQuirkyCfg);
    const std::vector<std::pair<std::size_t, QString>> changes = {
        {1, "13757"}, {5, "10042"}, {11, "11234"}};

    {
        test::ProfileHome profile;
        // The window keeps unsaved taunts in its state folder: this test's, not the user's.
        const test::ScopedEnv data("XDG_DATA_HOME", (Home() / ".local/share").string().c_str());
        CTauntApp app(profile.AppName());
        test::ScriptedPrompts prompts;
        CTauntDlg dialog(app, prompts, CSettledGameFolder{windowGame + "/", {}},
                         CVoiceLineTable::BuiltIn(), "fakesink");
        dialog.OnInitDialog();
        dialog.show();
        for (const auto& [slot, id] : changes) {
            auto* edit =
                dialog.findChild<QLineEdit*>(QStringLiteral("IDC_EDIT_") +
                                             QString::fromLatin1(kTauntSlots[slot].name).toUpper());
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, id);
        }
        dialog.findChild<QAction*>(QStringLiteral("ID_FILE_SAVE"))->trigger();
        // A save that wrote everything tells it in the status line, not in a box.
        ASSERT_TRUE(prompts.m_messages.empty());
        ASSERT_EQ(dialog.findChild<QStatusBar*>(QStringLiteral("statusLine"))->currentMessage(),
                  QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
    }

    const Result set = Run(
        {"--game-folder", Q(cliGame), "--set", "DM1=13757", "Harm 2=10042", "unity taunt 4=11234"});
    EXPECT_EQ(set.status, kExitOk);
    EXPECT_EQ(set.out, std::string("Taunt Settings Applied to 'Vantelle'!") + "\n");
    EXPECT_TRUE(set.told.empty());
    // The three lines changed, and nothing else: not even the first of DM0's
    // two lines, which a load reads past.
    std::string expected = kQuirkyCfg;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"TauntDM1\"\t\"10001\"", "\"TauntDM1\" \"13757\""},
             {"\"TauntHARM1\" \"11001\"", "\"TauntHARM1\" \"10042\""},
             {"\"TauntUnity3\" \"12003\"", "\"TauntUnity3\" \"11234\""}}) {
        ASSERT_NE(expected.find(from), std::string::npos) << from;
        expected.replace(expected.find(from), from.size(), to);
    }
    EXPECT_EQ(ReadFile(fs::path(windowGame) / "autoexec.cfg"), expected);
    EXPECT_EQ(ReadFile(fs::path(cliGame) / "autoexec.cfg"), expected);

    const Result show = Run({"--game-folder", Q(cliGame), "--show"});
    EXPECT_EQ(show.status, kExitOk);
    EXPECT_EQ(show.out,
              "DM0 10009\nDM1 13757\nDM2 10002\nDM3 10003\nHARM0 11000\nHARM1 10042\n"
              "HARM2 11002\nHARM3 11003\nUnity0 12000\nUnity1 12001\nUnity2 12002\n"
              "Unity3 11234\n");
    EXPECT_TRUE(fs::is_empty(Config()));
}

// Windows: a game folder spelt as a device path is read and saved as its
// plain spelling; one that names no folder on a drive is refused.
TEST_F(CommandLineTest, DevicePathFolderSavesAndOneWithoutADriveFolderIsRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows has device paths; a backslash is a letter of a name here";
#endif
    const std::string game = fs::path(MakeGame(m_dir.path() / "game")).make_preferred().string();
    const Result set =
        Run({"--game-folder", QString::fromStdString(R"(\\?\)" + game), "--set", "DM0=10042"});
    EXPECT_EQ(set.status, kExitOk) << set.err;
    EXPECT_EQ(set.out, std::string("Taunt Settings Applied to 'Vantelle'!") + "\n");
    const Result show = Run({"--game-folder", QString::fromStdString(R"(\\.\)" + game), "--show"});
    EXPECT_EQ(show.status, kExitOk) << show.err;
    EXPECT_EQ(show.out.substr(0, 10), "DM0 10042\n");

    const Result refused = Run({"--game-folder", R"(\\.\PIPE\jibeloom)", "--show"});
    EXPECT_EQ(refused.status, kExitNoGameFolder);
    EXPECT_EQ(refused.told, std::vector<std::string>{
                                R"('\\.\PIPE\jibeloom' is a device path, not a folder on a drive )"
                                "or a network share: it cannot be the Vantelle folder."});
}

TEST_F(CommandLineTest, SaveCutShortWhileRewritingInPlaceIsSettledAndToldOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "the state folder is in the Windows profile, which no variable moves; "
                    "test_rewrite_journal settles journals there";
#else
    // What a kill half-way through a rewrite in place leaves: the journal, and
    // the file with the new bytes' head and the old bytes' tail.
    const std::string game = MakeGame(m_dir.path() / "game");
    const fs::path file = fs::path(game) / "autoexec.cfg";
    const std::string old = ReadFile(file);
    std::string fresh = old;
    fresh.replace(fresh.find("\"TauntDM0\""), 18, "\"TauntDM0\" \"13757\"");
    ASSERT_NE(fresh, old);
    // Cut in the middle of the value: "13" of the new, "000" of the old.
    const std::size_t cut = fresh.find("13757") + 2;
    WriteFile(file, fresh.substr(0, cut) + old.substr(cut));
    {
        CRewriteJournal journal;
        ASSERT_EQ(journal.Begin((Home() / ".local/share/Corvessa Software/jibeloom").string(),
                                fs::canonical(file).string(), old, fresh),
                  0);
    }  // closed, not finished: as a kill leaves it
    const Result first = Run({"--game-folder", QString::fromStdString(game), "--show"});
    EXPECT_EQ(first.status, kExitOk);
    EXPECT_EQ(first.told, std::vector<std::string>{"Jibeloom was stopped while it saved '" +
                                                   fs::canonical(file).string() +
                                                   "'; the file was put back as it was before "
                                                   "that save."});
    EXPECT_EQ(first.out, kShownSample);
    EXPECT_EQ(ReadFile(file), old);
    const Result second = Run({"--game-folder", QString::fromStdString(game), "--show"});
    EXPECT_TRUE(second.told.empty());
#endif
}

// --set has read nothing before: a new file that lacks taunt lines is taken
// to be one that the game is still writing, and is waited on as the window waits.
TEST_F(CommandLineTest, SetWaitsForAFileTheGameIsStillWritingAndNeverSavesIntoItHalfWritten) {
    using std::chrono::milliseconds;
    const test::ProfileHome profile;
    CTauntApp app(profile.AppName());
    const fs::path folder = MakeGame(m_dir.path() / "game");
    const fs::path cfg = folder / "autoexec.cfg";
    const std::string whole = ReadFile(cfg);
    // Cut off in the line after the Death Match ones, as the game leaves it
    // while it pauses (for longer than a whole file is waited on); and as a
    // file may be for good, without the lines after them.
    const std::string torn = whole.substr(0, whole.find("\"GammaLevel\"") + 6);
    const std::string fewer = whole.substr(0, whole.find("\"GammaLevel\""));
    struct Case {
        const char* what;
        std::string start;
        milliseconds age;    // how long before the command the file was written
        bool keepsChanging;  // else it is whole from the eighth pause on
        int status;
        std::vector<std::string> told;
        milliseconds waited;
    };
    const Case cases[] = {
        {"half-written", torn, milliseconds(0), false, kExitOk, {}, milliseconds(650)},
        {"written anew all the time",
         torn,
         milliseconds(0),
         true,
         kExitSaveFailed,
         {"Could not write 'autoexec.cfg': another program (the game, perhaps) is still writing "
          "it, so nothing was saved. Try again once it has finished."},
         kSettleLimit},
        {"lacking lines, long left alone",
         fewer,
         std::chrono::minutes(1),
         false,
         kExitSaveFailed,
         {"Harm Taunt 1 has no line in autoexec.cfg: its value was not saved."},
         milliseconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SteppedFileClock clock;
        clock.Write(cfg, c.start);
        test::SetWriteTime(cfg, clock.Now() - c.age);
        std::string last = c.start;
        clock.onPause = [&] {
            if (c.keepsChanging) {
                last = whole + "\"Frame\" \"" + std::to_string(clock.Pauses()) + "\"\r\n";
                clock.Write(cfg, last);
            } else if (clock.Pauses() == 8) {
                last = whole;
                clock.Write(cfg, last);
            }
        };
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out != nullptr && err != nullptr);
        const int status =
            RunConsoleCommand(ParseCommandLine({"jibeloom", "--game-folder", folder.string(),
                                                "--set", "DM0=10042", "HARM0=10042"}),
                              app, out, err, &clock);
        const auto text = [](std::FILE* file) {
            std::rewind(file);
            std::string bytes;
            for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file)) {
                bytes += static_cast<char>(byte);
            }
            std::fclose(file);
            return bytes;
        };
        const std::string printed = text(out);
        std::vector<std::string> told;
        std::istringstream lines(text(err));
        for (std::string line; std::getline(lines, line);) {
            told.push_back(line.substr(std::string_view("jibeloom: ").size()));
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(clock.Passed(), c.waited);
        if (status != kExitOk) {
            EXPECT_EQ(ReadFile(cfg), last);
            continue;
        }
        EXPECT_EQ(printed, std::string("Taunt Settings Applied to 'Vantelle'!") + "\n");
        std::string expected = whole;
        for (const char* old : {"\"TauntDM0\" \"10000\"", "\"TauntHARM0\" \"11000\""}) {
            ASSERT_NE(expected.find(old), std::string::npos) << old;
            expected.replace(expected.find(old) + std::string_view(old).size() - 6, 5, "10042");
        }
        EXPECT_EQ(ReadFile(cfg), expected);
    }
}

TEST_F(CommandLineTest, FolderComesFromTheSettingOrTheGamesEntryAndIsNeverStored) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix, and keeps the "
                    "setting there";
#endif
    // The game as Wine installed it, found through ~/.wine.
    const test::FakeWinePrefix prefix(Home() / ".wine");
    const std::string installed = MakeGame(prefix.MakeFolder("Games/Vantelle"));
    prefix.WriteSystemReg(
        test::FakeWinePrefix::GameKey(test::kPlainKey, "C:\\\\Games\\\\Vantelle"));
    Result result = Run({"--show"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, kShownSample);
    EXPECT_TRUE(fs::is_empty(Config())) << "the folder found was stored";

    // A stored setting wins, and --game-folder over it, which stays as it was.
    const std::string stored = MakeGame(m_dir.path() / "stored");
    WriteFile(fs::path(stored) / "autoexec.cfg", "\"TauntDM0\" \"13000\"\r\n");
    const fs::path conf = Config() / "Corvessa Software" / "jibeloom.conf";
    fs::create_directories(conf.parent_path());
    const std::string setting = "[Settings]\nLocation=" + stored + "/\n";
    WriteFile(conf, setting);
    result = Run({"--show"});
    EXPECT_EQ(result.out.substr(0, 10), "DM0 13000\n");
    result = Run({"--game-folder", Q(installed), "--show"});
    EXPECT_EQ(result.out, kShownSample);
    EXPECT_EQ(ReadFile(conf), setting);

    // A stored folder that has gone is no game folder.
    fs::remove_all(stored);
    result = Run({"--show"});
    EXPECT_EQ(result.status, kExitNoGameFolder);
    EXPECT_EQ(result.told,
              std::vector<std::string>{"The Vantelle folder '" + stored + "/' does not exist."});
}

// Every installation found, a line each with where it was found, whatever
// folder is stored; none is a failure of its own status.
TEST_F(CommandLineTest, FindGamesPrintsEveryInstallationWithWhereItWasFound) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, which the lookup's own tests write";
#endif
    Result result = Run({"--find-games"});
    EXPECT_EQ(result.status, kExitNoGameFolder);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.told, std::vector<std::string>{"No installation of Vantelle was found."});

    const auto addGame = [&](const fs::path& where) {
        const test::FakeWinePrefix prefix(where);
        const std::string folder = prefix.MakeFolder("Games/Vantelle");
        prefix.WriteSystemReg(
            test::FakeWinePrefix::GameKey(test::kWow64Key, "C:\\\\Games\\\\Vantelle"));
        return folder;
    };
    const std::string lutris = addGame(Home() / "Games" / "vantelle");
    const std::string wine = addGame(Home() / ".wine");
    const std::string stored = MakeGame(m_dir.path() / "stored");
    const fs::path conf = Config() / "Corvessa Software" / "jibeloom.conf";
    fs::create_directories(conf.parent_path());
    WriteFile(conf, "[Settings]\nLocation=" + stored + "/\n");

    result = Run({"--find-games"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.told.empty()) << result.err;
    EXPECT_EQ(result.out, wine + "\tWine prefix " + (Home() / ".wine").string() + " (Wine)\n" +
                              lutris + "\tWine prefix " + (Home() / "Games/vantelle").string() +
                              " (Lutris)\n");
    m_localeEnv = {{"LANG", "de_DE.UTF-8"}};
    result = Run({"--find-games"});
    EXPECT_TRUE(result.out.starts_with(wine + "\tWine-Präfix " + (Home() / ".wine").string()))
        << result.out;
}

// A FIFO in the settings file's place would hold the run up as it is read:
// it is told and passed over, as if nothing were stored.
TEST_F(CommandLineTest, SettingsFileThatIsNoRegularFileIsToldAndPassedOver) {
#ifdef _WIN32
    GTEST_SKIP()
        << "the setting is in the registry on Windows, not in a file, and Windows has no FIFOs";
#else
    const fs::path conf = Config() / "Corvessa Software" / "jibeloom.conf";
    fs::create_directories(conf.parent_path());
    ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0);
    const std::string problem = "The settings file " + conf.string() +
                                " is not a regular file; Jibeloom neither reads the game folder "
                                "from it nor stores one in it.";
    const auto run = [&](const QStringList& args) {
        Start(args);
        if (!m_process->waitForFinished(15000)) {
            ADD_FAILURE() << "the run waits on the settings file";
            const int writer = ::open(conf.c_str(), O_RDWR | O_NONBLOCK);  // lets it go on
            Result result = Finish();
            ::close(writer);
            return result;
        }
        return Finish();
    };
    Result result = run({"--show"});
    EXPECT_EQ(result.status, kExitNoGameFolder);
    EXPECT_EQ(result.told,
              (std::vector<std::string>{
                  problem,
                  "No Vantelle folder is known yet. Please locate your Vantelle Folder with "
                  "--game-folder DIR."}));

    // The game's installation entry is still looked in; a folder given is taken without a word.
    const test::FakeWinePrefix prefix(Home() / ".wine");
    MakeGame(prefix.MakeFolder("Games/Vantelle"));
    prefix.WriteSystemReg(
        test::FakeWinePrefix::GameKey(test::kPlainKey, "C:\\\\Games\\\\Vantelle"));
    result = run({"--show"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, kShownSample);
    EXPECT_EQ(result.told, std::vector<std::string>{problem});
    result = run({"--game-folder", Q(prefix.MakeFolder("Games/Vantelle")), "--show"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.told.empty());
    EXPECT_FALSE(fs::is_regular_file(conf));
#endif
}

TEST_F(CommandLineTest, PlayStoppedBySignalEndsAtOnceAndTakesItsCopy) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no signals to stop a program with";
#endif
    const test::PrivatePulse pulse;
    if (pulse.Server().empty()) {
        GTEST_SKIP() << "no sound output to play on: " << pulse.WhyNot();
    }
    m_soundEnv = pulse.Environment();
    // 20 seconds of sound, so that the signal arrives long before the voice would end by itself.
    const std::string game = MakeGame(m_dir.path() / "game", 20.0);
    // Start() and not Run(), because the signal has to be sent while the program is playing.
    QProcess* process = Start({"--game-folder", Q(game), "--play", "10042"});
    // Playing once the copy is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool copied = false;
    while (!copied && std::chrono::steady_clock::now() < deadline) {
        // Searched with its subfolders, as the copy lies in a private folder below Tmp() whose
        // name the test does not know.
        for (const auto& entry : fs::recursive_directory_iterator(Tmp())) {
            copied |= entry.path().filename() == "10042.wav";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(copied);
    // The copy is there before the sound begins. The short wait lets the playing start, so that
    // the signal hits it and not the preparation.
    QTest::qWait(300);
    process->terminate();
    const Result result = Finish();
    // 15 is SIGTERM, which terminate() sends, and 128 plus the signal's number is the shells' way
    // of telling it. The program has to catch the signal and exit by itself: if the signal killed
    // it, Finish() would give -1.
    EXPECT_EQ(result.status, 128 + 15);
    EXPECT_TRUE(fs::is_empty(Tmp()));
}

TEST(CommandLineToolkitOptions, QtsOwnOptionsAndTheirValuesArePassedOver) {
    using Args = std::vector<std::string>;
    // Each pair is a command line and what must be left of it. The first word is the program's
    // name and stays even when it reads -style, as in the last pair. There --platform=x and
    // -styles stay as well, while the -platform at the end goes although no value follows it.
    const std::vector<std::pair<Args, Args>> cases = {
        {{"jibeloom", "-platform", "offscreen", "--list"}, {"jibeloom", "--list"}},
        {{"jibeloom", "--style", "Fusion", "-stylesheet=a.qss", "-style=Windows"}, {"jibeloom"}},
        // A flag takes no value with it.
        {{"jibeloom", "-reverse", "--show", "-widgetcount", "DM0=1"},
         {"jibeloom", "--show", "DM0=1"}},
        // The X11 plug-in's own.
        {{"jibeloom", "-display", ":1", "-geometry", "10x10", "-v"}, {"jibeloom", "-v"}},
        // Ours and unknown ones stay, and so do the program's name and a value at the end.
        {{"-style", "--set", "DM0=1", "--platform=x", "-styles", "-bogus", "-platform"},
         {"-style", "--set", "DM0=1", "--platform=x", "-styles", "-bogus"}},
    };
    for (const auto& [given, kept] : cases) {
        // Shows the first argument if a pair fails, so a pair needs at least one word after the
        // program's name.
        EXPECT_EQ(WithoutToolkitOptions(given), kept) << given[1];
    }
}

TEST_F(CommandLineTest, CommandsOnTheTauntFileRemoveThePrivateFoldersOfKilledRuns) {
    // --show, --set and --play sweep as the window's start does; --list and
    // --find-games read nothing of a run's and leave the sweep to them.
    const std::string game = MakeGame(m_dir.path() / "game");
    const std::vector<QStringList> commands = {
        {"--game-folder", Q(game), "--show"},
        {"--game-folder", Q(game), "--set", "DM0=10042"},
        {"--show"},  // no game folder known: the folders go all the same
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // As a killed run leaves it: its lock file, free now, and a copy.
        const fs::path stale = Tmp() / "jibeloom-dead00";
        fs::create_directory(stale);
        fs::permissions(stale, fs::perms::owner_all);
        std::ofstream(stale / PrivateTempFolder::kLockName) << "";
        std::ofstream(stale / "10001.wav") << "left over";
        // A folder of someone else's naming stays.
        const fs::path other = Tmp() / "jibeloom-other";
        fs::create_directory(other);

        Run(args);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::is_directory(other));
        fs::remove(other);
    }
}

// The time is the voice's length in milliseconds plus 30000: 2.5 seconds give 2500 + 30000 =
// 32500. The result has to be held to the range of int before it is converted, because converting
// a double that does not fit is undefined. 2147453.647 seconds come to 2147483647, the largest
// int, and longer voices stay there. A negative length or NaN counts as 0, which leaves the half
// minute.
TEST(PlayWatchdog, IsTheVoicesLengthAndHalfAMinuteWithinWhatATimerTakes) {
    constexpr int kLongest = std::numeric_limits<int>::max();
    const struct {
        double seconds;
        int milliseconds;
    } cases[] = {
        {0.0, 30000},
        {2.5, 32500},
        {2147400.0, 2147430000},
        {2147453.647, kLongest},  // the first that no longer fits
        {3.0e6, kLongest},        // a header claiming 35 days
        {1.0e300, kLongest},
        {std::numeric_limits<double>::max(), kLongest},
        {std::numeric_limits<double>::infinity(), kLongest},
        {std::numeric_limits<double>::quiet_NaN(), 30000},
        {-5.0, 30000},
        {-std::numeric_limits<double>::infinity(), 30000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayWatchdogMilliseconds(c.seconds), c.milliseconds) << c.seconds;
    }
}

TEST(CommandLineSlots, NamesKeysAndCaptionsNameTheirSlots) {
    // The value is the slot's index: DM starts at 0, HARM at 4 and Unity at 8. A name counts from
    // 0, so Unity2 is 8 + 2 = 10; a caption counts from 1, so " Harm 3 " is 4 + 2 = 6. Case, extra
    // blanks and the word "taunt" make no difference, but a key in its quotes, a number out of
    // range or a group without a number names no slot.
    const std::vector<std::pair<const char*, std::optional<std::size_t>>> cases = {
        {"DM0", 0},
        {"dm3", 3},
        {"TauntHARM1", 5},
        {"Unity2", 10},
        {"Death Match 1", 0},
        {"death  match taunt 4", 3},
        {" Harm 3 ", 6},
        {"Unity Taunt 4", 11},
        {"Death Match 0", std::nullopt},
        {"Death Match 5", std::nullopt},
        {"DM4", std::nullopt},
        {"Harm", std::nullopt},
        {"\"TauntDM0\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, slot] : cases) {
        EXPECT_EQ(FindTauntSlot(name), slot) << name;
    }
}

}  // namespace
}  // namespace jibeloom
