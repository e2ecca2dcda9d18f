#include "ui/VoiceListLoader.h"

#include <future>
#include <mutex>
#include <system_error>

namespace jibeloom {

namespace {

std::mutex g_mutex;
std::future<std::vector<CVoiceListEntry>> g_builtIn;

}  // namespace

void CVoiceListLoader::StartBuiltIn() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_builtIn.valid()) {
        try {
            g_builtIn = std::async(std::launch::async,
                                   [] { return FillVoiceList(CVoiceLineTable::BuiltIn()); });
        } catch (const std::system_error&) {
            // No thread to spare: Take builds the list itself.
        }
    }
}

std::vector<CVoiceListEntry> CVoiceListLoader::Take(const CVoiceLineTable& table) {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (g_builtIn.valid() && &table == &CVoiceLineTable::BuiltIn()) {
            return g_builtIn.get();
        }
    }
    return FillVoiceList(table);
}

}  // namespace jibeloom
