#pragma once
// The game folder and where it is kept between runs.

#include <optional>
#include <string>
#include <string_view>

#include "config/GamePath.h"  // kGameConfigName, kGameArchiveName

#include "base/Message.h"

namespace jibeloom {

// The per-user stored setting that holds the game folder.
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kLocationEntry[] = "Location";

// The folder with one separator appended when it lacks one, so that "D:\Game\"
// or "/" stays as it is. Game folders that the program produces always end in
// a separator, since paths inside them are formed by plain concatenation.
std::string WithTrailingSeparator(std::string folder);

// `folder` holds autoexec.cfg or Vantelle2.rez (or both), in any letter case.
bool HoldsGameFiles(const std::string& folder);

// A Windows folder in its plain spelling. The device forms "\\?\C:\Games",
// "\\.\C:\Games" and "\\?\UNC\server\share" become "C:\Games" and
// "\\server\share"; every other spelling stays as it is. Paths inside the game
// folder are formed by concatenation and its temporary files by name, which
// only the plain spelling takes safely. Nothing for a device path that names
// no folder on a drive or a share ("\\.\PIPE\x", "\\?\Volume{...}\",
// "\\?\GLOBALROOT\..."), and for a "\\?\" one whose names the plain spelling
// would read otherwise ("..", a name ending in a dot or a blank, a '/').
// Windows' rules on any system, so that they can be tried anywhere.
std::optional<std::string> PlainWindowsFolder(std::string_view folder);

// Where a game folder comes into the program (the stored setting, the
// installation entry, --game-folder, the chooser): on Windows its
// PlainWindowsFolder, elsewhere the folder as it is (a backslash is a letter
// of a name there).
std::optional<std::string> PlainGameFolder(std::string folder);

// What the user is told of a folder that PlainGameFolder refuses.
CMessage DeviceFolderMessage(const std::string& folder);

}  // namespace jibeloom
