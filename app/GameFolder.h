#pragma once
// The game folder and where it is kept between runs.

#include <string>

namespace jibeloom {

// The per-user stored setting that holds the game folder.
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kLocationEntry[] = "Location";

// The folder with one separator appended when it lacks one, so that "D:\Game\"
// or "/" stays as it is. Game folders that the program produces always end in
// a separator, since paths inside them are formed by plain concatenation.
std::string WithTrailingSeparator(std::string folder);

// The two files that make a folder the game's, as the taunt reader and the
// archive catalogue look for them.
inline constexpr char kGameConfigName[] = "autoexec.cfg";
inline constexpr char kGameArchiveName[] = "Vantelle2.rez";

// `folder` holds autoexec.cfg or Vantelle2.rez (or both), in any letter case.
bool HoldsGameFiles(const std::string& folder);

}  // namespace jibeloom
