#include "app/Preferences.h"

#include "app/GameFolder.h"

namespace jibeloom {

bool RunPreferences(IFolderPicker& picker, CTauntApp& app,
                    const std::function<void(const std::string& gameFolder)>& reloadCatalog,
                    const std::function<bool(const std::string& gameFolder)>& confirmChange,
                    const std::function<void(const std::string& message)>& tell) {
    picker.SetTitle(kPreferencesTitle);
    picker.SetStartFolder(app.m_strGameFolder);
    if (!picker.Browse()) {
        return false;
    }
    const std::string chosen = picker.GetPath();
    // An item without a file-system path: taking it would make "/" (or "\")
    // the game folder, so it counts as no choice.
    if (chosen.empty()) {
        return false;
    }
    const std::string folder = WithTrailingSeparator(chosen);
    if (confirmChange && !confirmChange(folder)) {
        return false;
    }
    const std::string failure = app.StoreGameFolder(folder);
    if (!failure.empty() && tell) {
        tell(failure);
    }
    app.m_strGameFolder = folder;
    if (reloadCatalog) {
        reloadCatalog(folder);
    }
    return true;
}

}  // namespace jibeloom
