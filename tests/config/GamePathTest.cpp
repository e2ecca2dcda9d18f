#include "config/GamePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace jibeloom {
namespace {

TEST(GamePath, JoinInsertsOneSeparatorOnlyWhenMissing) {
    EXPECT_EQ(JoinGamePath("/games/v", "autoexec.cfg"), "/games/v/autoexec.cfg");
    EXPECT_EQ(JoinGamePath("/games/v/", "autoexec.cfg"), "/games/v/autoexec.cfg");
    EXPECT_EQ(JoinGamePath("", "autoexec.cfg"), "autoexec.cfg");
}

TEST(GamePath, FindsAFileWhateverItsLetterCase) {
    test::TempDir dir;
    std::ofstream(dir.path() / "AUTOEXEC.CFG") << "x";
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "autoexec.cfg"), dir.str() + "/AUTOEXEC.CFG");
    // An exact match wins over other spellings.
    std::ofstream(dir.path() / "autoexec.cfg") << "y";
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "autoexec.cfg"), dir.str() + "/autoexec.cfg");
    EXPECT_EQ(FindInFolderNoCase(dir.str(), "missing.cfg"), std::nullopt);
    EXPECT_EQ(FindInFolderNoCase("", "autoexec.cfg"), std::nullopt);
    EXPECT_EQ(FindInFolderNoCase(dir.str() + "/nowhere", "autoexec.cfg"), std::nullopt);
}

}  // namespace
}  // namespace jibeloom
