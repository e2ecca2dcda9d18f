#include "app/Preferences.h"

#include <optional>

#include "app/GameFolder.h"
#include "config/ShownName.h"

namespace jibeloom {

std::string NoGameInFolderQuestion(const std::string& folder) {
    return ShownName(folder) + " holds no Vantelle game (no " + kGameConfigName + ", no " + kGameArchiveName +
           "). Use it anyway?";
}

bool RunPreferences(IFolderPicker& picker, CTauntApp& app,
                    const std::function<void(const std::string& gameFolder)>& reloadCatalog,
                    const std::function<bool(const std::string& gameFolder)>& confirmChange,
                    const std::function<void(const std::string& message)>& tell,
                    const std::function<bool(const std::string& question)>& useNoGameFolder) {
    picker.SetTitle(kPreferencesTitle);
    picker.SetStartFolder(app.m_strGameFolder);
    std::string chosen;
    for (;;) {
        if (!picker.Browse()) {
            return false;
        }
        chosen = picker.GetPath();
        // An item without a file-system path: taking it would make "/" (or "\")
        // the game folder, so it counts as no choice.
        if (chosen.empty()) {
            return false;
        }
        // A folder without the game would blank every slot and be kept for
        // the next start: only on the user's word.
        if (!useNoGameFolder || HoldsGameFiles(chosen) ||
            useNoGameFolder(NoGameInFolderQuestion(chosen))) {
            break;
        }
        picker.SetStartFolder(chosen);
    }
    const std::string folder = WithTrailingSeparator(chosen);
    if (confirmChange && !confirmChange(folder)) {
        return false;
    }
    const std::optional<std::string> failure = app.StoreGameFolder(folder);
    if (failure && tell) {
        tell(*failure);
    }
    app.m_strGameFolder = folder;
    if (reloadCatalog) {
        reloadCatalog(folder);
    }
    return true;
}

}  // namespace jibeloom
