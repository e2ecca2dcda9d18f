#pragma once
// Builds the built-in voice list on a worker thread while the toolkit starts,
// so that parsing 3758 voice lines is not on the way to the first paint.

#include <vector>

#include "voice/VoiceLineTable.h"

namespace jibeloom {

class CVoiceListLoader {
public:
    // Starts building FillVoiceList(CVoiceLineTable::BuiltIn()) in the background.
    static void StartBuiltIn();

    // The list entries of `table`: the worker's result when it built this
    // table's, otherwise built here and now.
    static std::vector<CVoiceListEntry> Take(const CVoiceLineTable& table);
};

}  // namespace jibeloom
