/*
 * Hands out voice list entries, taking a background task's result when one is ready or under way
 * for the built-in table.
 */
#include "ui/VoiceListLoader.h"

#include <future>
#include <mutex>

#include "voice/Background.h"

namespace jibeloom {

namespace {

std::mutex g_mutex;
std::future<std::vector<CVoiceListEntry>> g_builtIn;

}  // namespace

void CVoiceListLoader::StartBuiltIn() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_builtIn.valid()) {
        // With no thread to spare, Take builds the list itself.
        g_builtIn = RunInBackground([] { return FillVoiceList(CVoiceLineTable::BuiltIn()); });
    }
}

std::vector<CVoiceListEntry> CVoiceListLoader::Take(const CVoiceLineTable& table) {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (g_builtIn.valid() && &table == &CVoiceLineTable::BuiltIn()) {
            // get() waits for a worker still running and empties the future, so a second Take
            // builds its own list.
            return g_builtIn.get();
        }
    }
    return FillVoiceList(table);
}

}  // namespace jibeloom
