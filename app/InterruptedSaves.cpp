/*
 * Finds and settles what killed runs left behind, with one folder, derived from the application
 * name, for both writing and settling journals. SettleEarlierRuns deals with temporary folders
 * first, then settles journals on the calling thread either way.
 */
#include "app/InterruptedSaves.h"

#include <optional>

#include "app/StateFolder.h"
#include "base/Background.h"
#include "config/RewriteJournal.h"
#include "rez/PrivateTempFolder.h"

namespace jibeloom {

std::string SaveJournalFolder(const std::string& applicationName) {
    // Not made here: most runs never rewrite in place, and the journal makes it.
    return StateFolderPath(applicationName).value_or(std::string());
}

std::vector<CMessage> SettleInterruptedSaves(const std::string& applicationName) {
    std::vector<CMessage> messages;
    const std::string folder = SaveJournalFolder(applicationName);
    // Without a state folder there is nowhere to look, so the caller gets an empty list.
    if (folder.empty()) {
        return messages;
    }
    for (const CJournalSettled& settled : SettleRewriteJournals(folder)) {
        messages.push_back(settled.Message());
    }
    return messages;
}

std::vector<CMessage> SettleEarlierRuns(const std::string& applicationName,
                                        std::future<int>* background) {
    if (background != nullptr) {
        *background = RunInBackground([] { return PrivateTempFolder::RemoveStale(); });
    } else {
        // The count is dropped here: without a future, nothing carries it to the caller.
        PrivateTempFolder::RemoveStale();
    }
    return SettleInterruptedSaves(applicationName);
}

}  // namespace jibeloom
