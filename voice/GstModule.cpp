// Loads the GStreamer player's module at the first need, off the UI thread,
// and makes its players. Nothing here includes GStreamer's headers, so that
// linking voice/ loads none of its libraries.

#include "voice/GstModule.h"

#include <dlfcn.h>

#include <future>

#include "base/Background.h"
#include "voice/VoicePlayer.h"

namespace jibeloom {

namespace {

struct LoadedModule {
    using MakeBackend = IVoiceBackend* (*)(const char* sink);
    MakeBackend make = nullptr;  // null when the module could not be loaded
    bool started = false;        // GStreamer initialised
    std::string error;           // the dynamic loader's words, when not loaded
};

// The dynamic loader's words, ended as a sentence.
std::string LoaderWords() {
    const char* words = dlerror();
    std::string said = words != nullptr ? words : kGstModuleName;
    if (said.empty() || said.back() != '.') {
        said += '.';
    }
    return said;
}

LoadedModule LoadModule() {
    LoadedModule module;
    // Found through the program's run path; never closed, since GStreamer
    // cannot be unloaded once initialised.
    void* handle = dlopen(kGstModuleName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        module.error = LoaderWords();
        return module;
    }
    auto* start = reinterpret_cast<bool (*)()>(dlsym(handle, kGstStartSymbol));
    auto* make = reinterpret_cast<LoadedModule::MakeBackend>(dlsym(handle, kGstBackendSymbol));
    if (start == nullptr || make == nullptr) {
        module.error = LoaderWords();
        return module;
    }
    module.make = make;
    module.started = start();
    return module;
}

const std::shared_future<LoadedModule>& Module() {
    // With no thread to spare, the first wait loads it instead.
    static const std::shared_future<LoadedModule> loaded = RunInBackground(LoadModule).share();
    return loaded;
}

}  // namespace

void CVoicePlayer::WarmUp() {
    Module();
}

bool CVoicePlayer::WaitUntilReady() {
    const LoadedModule& module = Module().get();
    return module.make != nullptr && module.started;
}

VoiceBackendResult MakeVoiceBackend(const VoiceOutput& output, const std::string& name) {
    const LoadedModule& module = Module().get();
    if (module.make == nullptr) {
        return {nullptr, MakeMessage(MessageId::SoundPlayerMissing, name, module.error)};
    }
    if (!module.started) {
        return {nullptr, MakeMessage(MessageId::SoundSystemNotStarted, name)};
    }
    return {std::unique_ptr<IVoiceBackend>(module.make(output.gstSink.c_str())), std::nullopt};
}

}  // namespace jibeloom
