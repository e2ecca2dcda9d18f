/*
 * Checks two helpers for paths in a game folder: one joins a folder and a file name as strings,
 * the other looks a name up on disk in any letter case. The joins touch no file, while each lookup
 * test fills a temporary folder of its own.
 */
#include "config/GamePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace jibeloom {
namespace {

TEST(GamePath, JoinInsertsOneSeparatorOnlyWhenMissing) {
#ifdef _WIN32
    EXPECT_EQ(JoinGamePath(R"(D:\games\v)", "autoexec.cfg"), R"(D:\games\v\autoexec.cfg)");
    EXPECT_EQ(JoinGamePath(R"(D:\games\v\)", "autoexec.cfg"), R"(D:\games\v\autoexec.cfg)");
    EXPECT_EQ(JoinGamePath("D:/games/v/", "autoexec.cfg"), "D:/games/v/autoexec.cfg");
    // A bare drive gets a separator as well, since D:autoexec.cfg would mean the current folder of
    // that drive.
    EXPECT_EQ(JoinGamePath("D:", "autoexec.cfg"), R"(D:\autoexec.cfg)");
#else
    EXPECT_EQ(JoinGamePath("/games/v", "autoexec.cfg"), "/games/v/autoexec.cfg");
    EXPECT_EQ(JoinGamePath("/games/v/", "autoexec.cfg"), "/games/v/autoexec.cfg");
    // A backslash is an ordinary character here, so this folder does not end in a separator.
    EXPECT_EQ(JoinGamePath("/games/a\\", "autoexec.cfg"), "/games/a\\/autoexec.cfg");
#endif
    EXPECT_EQ(JoinGamePath("", "autoexec.cfg"), "autoexec.cfg");
}

TEST(GamePath, FindsAFileWhateverItsLetterCase) {
    test::TempDir dir;
    std::ofstream(dir.path() / "AUTOEXEC.CFG") << "x";
    // Also where file names ignore letter case themselves, the name is as on
    // disk: messages name the file as the user sees it.
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "autoexec.cfg"), dir.str("AUTOEXEC.CFG"));
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "missing.cfg"), std::nullopt);
    // An empty folder does not mean the current one.
    EXPECT_EQ(FindInFolderNoCase("", "autoexec.cfg"), std::nullopt);
    EXPECT_EQ(FindInFolderNoCase(dir.str("nowhere"), "autoexec.cfg"), std::nullopt);
}

TEST(GamePath, AnExactMatchWinsOverOtherSpellings) {
#ifdef _WIN32
    GTEST_SKIP() << "file names there ignore letter case: no folder holds two spellings of one "
                    "name";
#else
    test::TempDir dir;
    std::ofstream(dir.path() / "AUTOEXEC.CFG") << "x";
    std::ofstream(dir.path() / "autoexec.cfg") << "y";
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "autoexec.cfg"), dir.str("autoexec.cfg"));
#endif
}

}  // namespace
}  // namespace jibeloom
