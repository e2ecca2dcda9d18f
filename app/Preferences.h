#pragma once
// The steps of the Preferences command: let the user choose the game folder,
// keep the choice, and reload the archive catalogue from it.

#include <functional>
#include <string>

#include "app/FolderPickerBase.h"
#include "app/TauntApp.h"

namespace jibeloom {

inline constexpr char kPreferencesTitle[] = "Please Locate Your Vantelle Folder";

// The question about a chosen folder that holds neither of the game's files.
std::string NoGameInFolderQuestion(const std::string& folder);

// Runs the chooser titled kPreferencesTitle, starting in the current game
// folder. After a choice the folder, with a separator appended when missing,
// is stored, becomes app.m_strGameFolder and is passed to reloadCatalog, in
// that order. A cancel, or a choice without a path, changes nothing. A chosen
// folder that holds no game (HoldsGameFiles) is offered to useNoGameFolder,
// when given, with NoGameInFolderQuestion of it: false from it opens the
// chooser again, in that folder. When given, confirmChange is then asked with
// the chosen folder before anything changes, and false from it changes
// nothing either. A folder that cannot be stored is taken all the same, for
// this run, and `tell` gets the message that says so before the reload.
// Gives true when a folder was taken.
bool RunPreferences(IFolderPicker& picker, CTauntApp& app,
                    const std::function<void(const std::string& gameFolder)>& reloadCatalog,
                    const std::function<bool(const std::string& gameFolder)>& confirmChange = {},
                    const std::function<void(const std::string& message)>& tell = {},
                    const std::function<bool(const std::string& question)>& useNoGameFolder = {});

}  // namespace jibeloom
