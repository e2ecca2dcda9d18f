/*
 * Builds Wine prefixes in scratch folders, writes registry text into them and checks which game
 * folder the lookup gives back. The fixture tests pass a prefix straight to
 * FindGameInstallFolderInWinePrefix, which settles how one registry is read and how its Windows
 * path becomes a folder on disk. The later tests set HOME and WINEPREFIX for the process and call
 * the full search, which covers the order of places, the choice by age, duplicates, the bound on
 * prefixes and folders that may not be read. FakeHome lays out such a home, and FindFrom or
 * FindAsPlainUser runs the search on it. Expected folders mostly come from the call that made
 * them, so setup must come before the lookup.
 */
#include "app/GameInstall.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FakeWinePrefix.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

using test::FakeWinePrefix;
using test::kPlainKey;
using test::kWow64Key;

// A Wine prefix maps its drives through symbolic links. Windows itself finds
// the game in its own registry (GameInstallRegistryTest), never in a prefix.
class GameInstallWineTest : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running at all, so the bodies below need no
    // check of their own.
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "the Wine prefix lookup is for systems other than Windows";
#endif
    }
};

// Each text must lead to the one folder Games/Vantelle as it is spelled on disk. The registry file
// writes a backslash as two, and raw strings keep both, so C:\\Games here means C:\Games. In the
// last case \\?\C:/Games/./Other/../Vantelle comes down to C:\Games\Vantelle.
TEST_F(GameInstallWineTest, FindsTheEntryInEitherViewWhateverTheLetterCase) {
    const struct {
        const char* what;
        std::string sections;
    } cases[] = {
        {"32-bit view of a 64-bit prefix",
         FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)")},
        {"plain key", FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)")},
        {"key and value names in another case",
         R"([SOFTWARE\\quorlane productions\\VANTELLE\\1.0] 1700000000
"workingdirectory"="C:\\Games\\Vantelle"
)"},
        {"path in another case than on disk",
         FakeWinePrefix::GameKey(kPlainKey, R"(c:\\GAMES\\vantelle\\)")},
        {"forward slashes, dots and the long-path form",
         FakeWinePrefix::GameKey(kPlainKey, R"(\\\\?\\C:/Games/./Other/../Vantelle)")},
    };
    for (const auto& c : cases) {
        FakeWinePrefix wine;
        const std::string folder = wine.MakeFolder("Games/Vantelle");
        // The last case steps into Other and out again, so the folder has to exist for a lookup
        // that walks the path on disk.
        wine.MakeFolder("Games/Other");
        wine.WriteSystemReg(c.sections);
        EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder) << c.what;
    }
}

TEST_F(GameInstallWineTest, PrefersThe32BitViewAndFallsBackToTheOther) {
    FakeWinePrefix wine;
    const std::string folder32 = wine.MakeFolder("Program Files (x86)/Vantelle");
    const std::string folder64 = wine.MakeFolder("Program Files/Vantelle");
    const std::string key32 =
        FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Program Files (x86)\\Vantelle)");
    const std::string key64 = FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Program Files\\Vantelle)");

    // The plain key comes first in the file, so taking the first section that matches would give
    // folder64 and fail here.
    wine.WriteSystemReg(key64 + key32);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder32);
    // An empty or unmappable 32-bit entry does not hide the other one.
    wine.WriteSystemReg(key64 + FakeWinePrefix::GameKey(kWow64Key, ""));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder64);
    // Drive C: is mapped, but no folder Gone was made on it, so this entry fails at the folder and
    // not at the drive.
    wine.WriteSystemReg(key64 + FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Gone)"));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder64);
}

TEST_F(GameInstallWineTest, MapsNonAsciiNamesAndOtherDrivesThroughDosdevices) {
    FakeWinePrefix wine;
    // The literal is split because a hex escape takes every hex digit after it: in one piece, the
    // d of "dition" would be read as part of \x89.
    const std::string accented = wine.MakeFolder(
        "Spiele/Vantelle \xc3\x89"
        "dition");
    // The registry text spells the same letter as \x00c9, a code of four hex digits. The d that
    // follows is a hex digit too, so the reader has to stop after four.
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Spiele\\Vantelle \x00c9dition)"));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), accented);

    // D: leads anywhere on the local disk, by an absolute link.
    test::TempDir elsewhere;
    std::filesystem::create_directories(elsewhere.path() / "Vantelle");
    std::filesystem::create_directory_symlink(elsewhere.path(), wine.Path() / "dosdevices" / "d:");
    // The value says vantelle while the folder is Vantelle, so matching without regard to case
    // must also work on a drive reached through a link.
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(D:\\vantelle)"));
    // The expected path is the canonical one, since the result names the real folder and not the
    // way through dosdevices.
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()),
              std::filesystem::canonical(elsewhere.path() / "Vantelle").string());
}

// Five parts of 60 letters and a digit, each after a doubled backslash, make 5 * 63 = 315
// characters. With the 9 of C:\\Games that is 324 in the file, and 318 once the backslashes are
// single, so both forms pass 255. Each folder name alone has 61 bytes, which file systems accept.
TEST_F(GameInstallWineTest, TakesValuesLongerThan255BytesWhole) {
    FakeWinePrefix wine;
    const std::string part(60, 'v');
    std::string relative = "Games";
    std::string windows = R"(C:\\Games)";
    for (int i = 0; i < 5; ++i) {
        relative += "/" + part + std::to_string(i);
        windows += R"(\\)" + part + std::to_string(i);
    }
    ASSERT_GT(windows.size(), 300u);
    const std::string folder = wine.MakeFolder(relative);
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, windows));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder);
}

TEST_F(GameInstallWineTest, GivesNothingWithoutAUsableEntry) {
    FakeWinePrefix wine;
    // The folder exists for all the cases, so where nothing is found the cause lies in the
    // registry text and not in a missing game.
    wine.MakeFolder("Games/Vantelle");
    const struct {
        const char* what;
        std::string sections;
    } cases[] = {
        {"no game key", ""},
        {"key without the value", R"([Software\\Quorlane Productions\\Vantelle\\1.0] 1700000000
"Version"="1.0"
)"},
        {"value in a sub-key",
         FakeWinePrefix::GameKey(R"(Software\\Quorlane Productions\\Vantelle\\1.0\\Patch)",
                                 R"(C:\\Games\\Vantelle)")},
        {"drive the prefix does not map",
         FakeWinePrefix::GameKey(kPlainKey, R"(Q:\\Games\\Vantelle)")},
        {"folder that is not there", FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle2)")},
        {"relative path", FakeWinePrefix::GameKey(kPlainKey, R"(Games\\Vantelle)")},
        {"UNC path", FakeWinePrefix::GameKey(kPlainKey, R"(\\\\server\\Games\\Vantelle)")},
    };
    for (const auto& c : cases) {
        wine.WriteSystemReg(c.sections);
        EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), std::nullopt) << c.what;
    }
    // A prefix that does not exist and an empty prefix name are plain misses: they give no value
    // and raise no error.
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix() + "/missing"), std::nullopt);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(""), std::nullopt);
}

TEST_F(GameInstallWineTest, RegistryThatIsNoRegularFileIsNotRead) {
#ifndef _WIN32  // where SetUp skips the test
    // A pipe would block the start-up forever; a folder reads as nothing.
    FakeWinePrefix wine;
    ASSERT_EQ(mkfifo((wine.Path() / "system.reg").c_str(), 0600), 0);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), std::nullopt);
    // This needs a prefix of its own, because the name system.reg in the first one is already
    // taken by the pipe.
    FakeWinePrefix folder;
    std::filesystem::create_directory(folder.Path() / "system.reg");
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(folder.Prefix()), std::nullopt);
#endif
}

#ifndef _WIN32
TEST(GameInstallTest, LooksInWineprefixElseInDotWineOfHome) {
    FakeWinePrefix wine;
    const std::string folder = wine.MakeFolder("Games/Vantelle");
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));
    {
        test::ScopedEnv prefix("WINEPREFIX", wine.Prefix().c_str());
        EXPECT_EQ(FindGameInstallFolder(), folder);
    }
    test::TempDir home;
    // The .wine of this home is a link to the prefix above, so the result must equal `folder`, the
    // spelling with the link resolved.
    std::filesystem::create_directory_symlink(wine.Path(), home.path() / ".wine");
    test::ScopedEnv homeEnv("HOME", home.str().c_str());
    {
        // An empty WINEPREFIX counts as not set, and the search goes on to HOME.
        test::ScopedEnv prefix("WINEPREFIX", "");
        EXPECT_EQ(FindGameInstallFolder(), folder);
    }
    // WINEPREFIX now names a folder that does not exist. The game in ~/.wine is still there, but
    // it must not be used in its place.
    test::ScopedEnv prefix("WINEPREFIX", (home.str() + "/no-prefix").c_str());
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);
    // A set WINEPREFIX is the only place looked in.
    FakeWinePrefix lutris(home.path() / "Games" / "vantelle");
    // This prefix is complete and lies where the search through HOME would find it, so only the
    // set WINEPREFIX can explain the empty result.
    lutris.MakeFolder("Games/Vantelle");
    lutris.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);
}

// A scratch home folder with Wine prefixes where the front ends keep them.
class FakeHome {
public:
    const std::filesystem::path& Path() const { return m_dir.path(); }

    // A prefix at `relative` whose registry names C:\Games\Vantelle, changed
    // `age` seconds ago; the game's folder is made unless `withFolder` is
    // false. Gives the game's folder.
    std::string AddGame(const std::string& relative, int age = 0, bool withFolder = true) const {
        // The object goes at the end of this call, but the files it made must stay, since the
        // lookup runs after AddGame has returned.
        FakeWinePrefix prefix(Path() / relative);
        const std::string folder = withFolder ? prefix.MakeFolder("Games/Vantelle") : "";
        prefix.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));
        // Ageing comes after the write, because writing sets the file's time to now and would undo
        // it.
        Age(relative + "/system.reg", age);
        return folder;
    }

    // A prefix without the game: as the lookup sees it, a folder with a registry.
    void AddOther(const std::string& relative, int age = 0) const {
        std::filesystem::create_directories(Path() / relative);
        std::ofstream(Path() / relative / "system.reg") << "WINE REGISTRY Version 2\n";
        Age(relative + "/system.reg", age);
    }

    // `relative` is where the link is made, below the home. `target` is stored as given, so a
    // relative target counts from the link's own folder, and it need not exist.
    void Link(const std::string& relative, const std::string& target) const {
        std::filesystem::create_directories((Path() / relative).parent_path());
        std::filesystem::create_directory_symlink(target, Path() / relative);
    }

    // The time moves back from what the file has now, not from a fixed moment: two calls with 100
    // add up to 200 seconds, and 0 leaves it as it is.
    void Age(const std::string& relative, int seconds) const {
        const auto file = Path() / relative;
        std::filesystem::last_write_time(
            file, std::filesystem::last_write_time(file) - std::chrono::seconds(seconds));
    }

private:
    test::TempDir m_dir;
};

// The lookup with HOME at `home` and no WINEPREFIX.
std::optional<std::string> FindFrom(const FakeHome& home) {
    test::ScopedEnv homeEnv("HOME", home.Path().c_str());
    test::ScopedEnv prefix("WINEPREFIX", nullptr);
    return FindGameInstallFolder();
}

// `make` both builds the home and returns the answer, so a case with several prefixes ends with
// the call that makes the winner.
struct HomeCase {
    const char* what;
    // Builds the home; gives the folder expected to be found, or "" for none.
    std::function<std::string(const FakeHome&)> make;
};

TEST(GameInstallTest, FindsTheGameInThePrefixesOfWineFrontEnds) {
    const HomeCase cases[] = {
        {"~/.wine", [](const FakeHome& h) { return h.AddGame(".wine"); }},
        {"Bottles",
         [](const FakeHome& h) { return h.AddGame(".local/share/bottles/bottles/Vantelle"); }},
        {"Bottles as Flatpak",
         [](const FakeHome& h) {
             return h.AddGame(".var/app/com.usebottles.bottles/data/bottles/bottles/Games");
         }},
        {"Lutris", [](const FakeHome& h) { return h.AddGame("Games/vantelle"); }},
        {"PlayOnLinux", [](const FakeHome& h) { return h.AddGame(".PlayOnLinux/wineprefix/V2"); }},
        {"Heroic", [](const FakeHome& h) { return h.AddGame("Games/Heroic/Prefixes/Vantelle"); }},
        {"Heroic's default folder",
         [](const FakeHome& h) { return h.AddGame("Games/Heroic/Prefixes/default/Vantelle"); }},
        {"Steam",
         [](const FakeHome& h) { return h.AddGame(".steam/steam/steamapps/compatdata/2620/pfx"); }},
        {"Steam in ~/.local/share",
         [](const FakeHome& h) {
             return h.AddGame(".local/share/Steam/steamapps/compatdata/2620/pfx");
         }},
        {"two prefixes with the game: the one changed last, first by name",
         [](const FakeHome& h) {
             // Here a is the newer one and in the next case b is. A choice by name, in either
             // direction, would pass one of the two and fail the other.
             h.AddGame("Games/b", 100);
             return h.AddGame("Games/a", 10);
         }},
        {"two prefixes with the game: the one changed last, second by name",
         [](const FakeHome& h) {
             h.AddGame("Games/a", 100);
             return h.AddGame("Games/b", 10);
         }},
        {"an earlier home wins over a prefix changed later",
         [](const FakeHome& h) {
             // Age decides only within one home: the prefix in the Bottles home is 1000 seconds
             // older and still wins, because that home is searched first.
             h.AddGame(".PlayOnLinux/wineprefix/new", 0);
             return h.AddGame(".local/share/bottles/bottles/old", 1000);
         }},
        {"a newer prefix whose game folder is gone is passed over",
         [](const FakeHome& h) {
             h.AddGame("Games/new", 0, false);
             return h.AddGame("Games/old", 1000);
         }},
        {"a prefix folder that does not exist, and folders that are no prefix",
         [](const FakeHome& h) {
             // Five entries that must be passed over without an error or a wait: a link to
             // nowhere, a folder whose system.reg is itself a folder, a plain file, and a folder
             // whose system.reg is a pipe.
             h.Link("Games/gone", (h.Path() / "nowhere").string());
             std::filesystem::create_directories(h.Path() / "Games/folder/system.reg");
             std::ofstream(h.Path() / "Games/notes.txt") << "x";
             std::filesystem::create_directories(h.Path() / "Games/pipe");
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return a string.
             EXPECT_EQ(mkfifo((h.Path() / "Games/pipe/system.reg").c_str(), 0600), 0);
             return h.AddGame(".PlayOnLinux/wineprefix/V2");
         }},
        {"links that loop, and one prefix under two names",
         [](const FakeHome& h) {
             // The first link points at itself and cannot be resolved, the second leads back up to
             // the folder above its home. Through the third, Prefixes/default/Vantelle and
             // Prefixes/Vantelle are one prefix. The fourth leads to a Steam folder that was not
             // made.
             h.Link("Games/loop", "loop");
             h.Link(".local/share/bottles/bottles/up", "..");
             h.Link("Games/Heroic/Prefixes/default", ".");
             h.Link(".steam/steam", "../.local/share/Steam");
             return h.AddGame("Games/Heroic/Prefixes/Vantelle");
         }},
        {"a system.reg too large to read is passed over",
         [](const FakeHome& h) {
             h.AddGame("Games/big", 0);
             // Growing the file adds zero bytes after the registry text, so the game's entry is
             // still in it. One byte over the limit is all that rules this prefix out, though it
             // is the newer of the two.
             std::filesystem::resize_file(h.Path() / "Games/big/system.reg",
                                          kMaxSystemRegBytes + 1);
             h.Age("Games/big/system.reg", 0);
             return h.AddGame("Games/small", 1000);
         }},
        {"nothing anywhere",
         [](const FakeHome& h) {
             h.AddOther(".wine");
             h.AddOther("Games/other");
             return std::string();
         }},
    };
    for (const auto& c : cases) {
        // A fresh home for each case, so that prefixes of an earlier case cannot win over those of
        // this one.
        FakeHome home;
        const std::string expected = c.make(home);
        EXPECT_EQ(FindFrom(home).value_or(""), expected) << c.what;
    }
}

// Every installation, in the order the start-up tries them, each with its
// prefix and front end; the first is the one the start-up takes.
TEST(GameInstallTest, ListsEveryInstallationInTheOrderOfTheSearchWithItsSource) {
    // The prefixes are made in another order than they are expected in, and .wine, the oldest,
    // must come first: place goes before age. Only the two in Games are ordered by age, the one of
    // 10 seconds before the one of 500.
    FakeHome home;
    const auto prefix = [&](const std::string& relative) {
        return (home.Path() / relative).string();
    };
    const std::string steam = home.AddGame(".steam/steam/steamapps/compatdata/2620/pfx", 0);
    const std::string lutrisOld = home.AddGame("Games/a-old", 500);
    const std::string lutrisNew = home.AddGame("Games/b-new", 10);
    home.AddGame("Games/gone", 0, false);  // its game folder is not there
    home.AddOther("Games/other", 0);
    const std::string dotWine = home.AddGame(".wine", 1000);
    const std::string flatpak =
        home.AddGame(".var/app/com.usebottles.bottles/data/bottles/bottles/V", 0);
    // A second prefix whose drive leads to the same folder adds no line.
    FakeWinePrefix same(home.Path() / ".PlayOnLinux/wineprefix/same");
    // The prefix has its own c: link, and making a link fails where the name is taken. With the
    // new one, C:\Games\Vantelle leads into the drive_c of b-new, whose line is kept although this
    // registry was written later.
    std::filesystem::remove(same.Path() / "dosdevices/c:");
    std::filesystem::create_directory_symlink(home.Path() / "Games/b-new/drive_c",
                                              same.Path() / "dosdevices/c:");
    same.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));

    using Kind = CGameInstallSource::Kind;
    const std::vector<CGameInstall> expected = {
        {dotWine, {Kind::WinePrefix, 0, prefix(".wine"), WineFrontEnd::Wine}},
        {flatpak,
         {Kind::WinePrefix, 0, prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/V"),
          WineFrontEnd::BottlesFlatpak}},
        {lutrisNew, {Kind::WinePrefix, 0, prefix("Games/b-new"), WineFrontEnd::Lutris}},
        {lutrisOld, {Kind::WinePrefix, 0, prefix("Games/a-old"), WineFrontEnd::Lutris}},
        {steam,
         {Kind::WinePrefix, 0, prefix(".steam/steam/steamapps/compatdata/2620/pfx"),
          WineFrontEnd::SteamProton}},
    };
    test::ScopedEnv homeEnv("HOME", home.Path().c_str());
    {
        test::ScopedEnv none("WINEPREFIX", nullptr);
        EXPECT_EQ(FindGameInstalls(), expected);
        EXPECT_EQ(FindGameInstallFolder(), dotWine);
    }
    // A set WINEPREFIX is all there is, even when it holds no game.
    {
        // The same folder was listed as Lutris above. Named by the variable, its source is
        // WinePrefixVariable, so the source tells how the prefix was reached and not just where it
        // lies.
        test::ScopedEnv only("WINEPREFIX", prefix("Games/a-old").c_str());
        EXPECT_EQ(FindGameInstalls(),
                  (std::vector<CGameInstall>{{lutrisOld,
                                              {Kind::WinePrefix, 0, prefix("Games/a-old"),
                                               WineFrontEnd::WinePrefixVariable}}}));
    }
    // This prefix exists but holds no game, and the five installations of the home must not show
    // up instead.
    test::ScopedEnv other("WINEPREFIX", prefix("Games/other").c_str());
    EXPECT_TRUE(FindGameInstalls().empty());
}

TEST(GameInstallTest, LooksAtNoMoreThanTheBoundOfPrefixesInNameOrder) {
    const auto fill = [](const FakeHome& h, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            char name[16];
            // Numbers are padded to three digits so that name order is number order: p009 comes
            // before p010. That holds up to p999.
            std::snprintf(name, sizeof name, "Games/p%03zu", i);
            h.AddOther(name, 100);
        }
    };
    {
        // The bound counts across homes: the last prefix allowed is found.
        FakeHome home;
        home.AddOther(".wine", 100);
        // One for .wine, kMaxWinePrefixes - 2 fillers and the game's prefix make exactly the
        // bound.
        fill(home, kMaxWinePrefixes - 2);
        const std::string folder = home.AddGame(".PlayOnLinux/wineprefix/V2");
        EXPECT_EQ(FindFrom(home), folder);
    }
    {
        FakeHome home;
        home.AddOther(".wine", 100);
        // One filler more puts the game's prefix just past the bound, so it is not looked at.
        fill(home, kMaxWinePrefixes - 1);
        home.AddGame(".PlayOnLinux/wineprefix/V2");
        EXPECT_EQ(FindFrom(home), std::nullopt);
    }
    {
        // The bound is taken in name order, before the newest is chosen.
        FakeHome home;
        // The fillers alone use up the bound, and z-newest sorts after every p name. It is newer
        // than all of them by 100 seconds and must still be missed.
        fill(home, kMaxWinePrefixes);
        home.AddGame("Games/z-newest", 0);
        EXPECT_EQ(FindFrom(home), std::nullopt);
    }
}

// Runs the lookup as a user who may read only what permissions allow: root
// reads everything, so as root it runs in a child process as "nobody".
// Gives nothing in `ran` when that cannot be done.
std::optional<std::string> FindAsPlainUser(const FakeHome& home, bool& ran) {
    ran = true;
    // A user other than root is already held to the permissions, so no child is needed.
    if (geteuid() != 0) {
        return FindFrom(home);
    }
    int fds[2];
    if (pipe(fds) != 0) {
        ran = false;
        return std::nullopt;
    }
    // The rights are given up in a child because a process that has left root this way cannot go
    // back, and the tests after this one need theirs.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The user goes last: once setuid has taken root away, changing the groups would no longer
        // be allowed.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        // The leading "=" tells a lookup that found nothing, sent as "=", from a child that sent
        // nothing at all.
        const std::string found = "=" + FindFrom(home).value_or("");
        const bool written =
            write(fds[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        // _exit ends the child without running the exit handlers and stream flushes it inherited
        // from the test program.
        _exit(written ? 0 : 3);
    }
    // The parent has to close its own writing end, or the read loop below would never see the end
    // of the data.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // Reading to the end comes before waitpid, so the child cannot hang on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A failed fork is caught here too: the loop above then met the end of the pipe at once, and
    // `out` stayed empty.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
        ran = false;
        return std::nullopt;
    }
    // For example, "=/home/x" gives "/home/x", and a lone "=" gives no value although `ran` stays
    // true.
    return out.size() > 1 ? std::optional<std::string>(out.substr(1)) : std::nullopt;
}

TEST(GameInstallTest, PassesOverFoldersItMayNotRead) {
    const struct {
        const char* what;
        const char* unreadable;
        const char* expected;
    } cases[] = {
        {"a whole home", "Games", ".PlayOnLinux/wineprefix/V2"},
        {"the newest prefix's folder", "Games/a", "Games/b"},
        {"the newest prefix's registry", "Games/a/system.reg", "Games/b"},
    };
    for (const auto& c : cases) {
        FakeHome home;
        // With everything readable, a would win as the newest in Games. Closing a leaves b, and
        // closing the whole of Games leaves the later home.
        home.AddGame("Games/a", 0);
        home.AddGame("Games/b", 1000);
        home.AddGame(".PlayOnLinux/wineprefix/V2");
        const std::string expected =
            std::filesystem::canonical(home.Path() / c.expected / "drive_c/Games/Vantelle")
                .string();
        // Everything else is open to the plain user.
        namespace fs = std::filesystem;
        // Reading lets the plain user list a folder or read a file, and the execute right lets him
        // pass through a folder.
        const auto open = fs::perms::others_read | fs::perms::others_exec;
        // The home itself is opened on its own, because the iterator below gives what is in it but
        // not the folder it starts from.
        fs::permissions(home.Path(), open, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(home.Path())) {
            // Changing permissions follows a link and would alter whatever it points to, so links
            // are left alone.
            if (!e.is_symlink()) {
                fs::permissions(e.path(), open, fs::perm_options::add);
            }
        }
        // This replaces all the bits, the owner's included, because without root the lookup runs
        // as the owner. It must come after the loop, which would open the path again.
        fs::permissions(home.Path() / c.unreadable, fs::perms::none);
        bool ran = false;
        const std::optional<std::string> found = FindAsPlainUser(home, ran);
        if (!ran) {
            GTEST_SKIP() << "cannot run the lookup as a plain user here";
        }
        EXPECT_EQ(found.value_or(""), expected) << c.what;
    }
}
#else
// The searches above are not built on Windows, and this test shows there as skipped with the
// reason.
TEST(GameInstallTest, SearchesWinePrefixesOnOtherSystemsOnly) {
    GTEST_SKIP() << "Windows finds the game in its registry: the search through WINEPREFIX, "
                    "~/.wine and the Wine front ends' homes is for other systems";
}
#endif

}  // namespace
}  // namespace jibeloom
