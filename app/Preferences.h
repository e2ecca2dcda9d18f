#pragma once
// The steps of the Preferences command, which the window runs in order:
//   1. AskForGameFolder: the user chooses a folder;
//   2. (the window) unsaved edits are left or saved, when it is another folder;
//   3. CTauntApp::StoreGameFolder keeps the choice, and the window's session
//      opens the folder.

#include <optional>
#include <string>

#include "app/FolderPickerBase.h"

#include "base/Message.h"

namespace jibeloom {

inline CMessage PreferencesTitle() {
    return MakeMessage(MessageId::LocateFolder);
}

// The question about a chosen folder that holds neither of the game's files.
CMessage NoGameInFolderQuestion(const std::string& folder);

// Runs the chooser titled PreferencesTitle(), starting in `currentFolder`. A
// chosen folder is taken in its plain spelling (PlainGameFolder); one that is
// refused is told through `useNoGameFolder`, and the chooser opens again. A
// folder that holds no game (HoldsGameFiles) is taken only when
// `useNoGameFolder` answers Yes to NoGameInFolderQuestion of it; No opens the
// chooser again, in that folder. Gives the folder taken, with a separator
// appended when missing; none after a cancel, or a choice without a path.
std::optional<std::string> AskForGameFolder(IFolderPicker& picker,
                                            const std::string& currentFolder,
                                            IYesNoQuestion& useNoGameFolder);

}  // namespace jibeloom
