#pragma once
// The game folder and where it is kept between runs.

#include <string>

#include "config/GamePath.h"  // kGameConfigName, kGameArchiveName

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

}  // namespace jibeloom
