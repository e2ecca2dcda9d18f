#include "app/Preferences.h"

#include "app/GameFolder.h"
#include "config/ShownName.h"

namespace jibeloom {

CMessage NoGameInFolderQuestion(const std::string& folder) {
    return MakeMessage(MessageId::FolderHoldsNoGame, ShownName(folder), kGameConfigName,
                       kGameArchiveName);
}

std::optional<std::string> AskForGameFolder(IFolderPicker& picker,
                                            const std::string& currentFolder,
                                            IYesNoQuestion& useNoGameFolder) {
    picker.SetTitle(PreferencesTitle());
    picker.SetStartFolder(currentFolder);
    for (;;) {
        if (!picker.Browse()) {
            return std::nullopt;
        }
        // An item without a file-system path: taking it would make "/" (or "\")
        // the game folder, so it counts as no choice.
        if (picker.GetPath().empty()) {
            return std::nullopt;
        }
        const std::optional<std::string> plain = PlainGameFolder(picker.GetPath());
        if (!plain) {
            useNoGameFolder.Tell(DeviceFolderMessage(picker.GetPath()));
            continue;
        }
        const std::string& chosen = *plain;
        // A folder without the game would blank every slot and be kept for
        // the next start: only on the user's word.
        if (HoldsGameFiles(chosen) || useNoGameFolder.Ask(NoGameInFolderQuestion(chosen))) {
            return WithTrailingSeparator(chosen);
        }
        picker.SetStartFolder(chosen);
    }
}

}  // namespace jibeloom
