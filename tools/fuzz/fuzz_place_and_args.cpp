// Two small parsers of what a start is handed, in one target so that the
// short fuzz runs pay for one: the first byte chooses which.
//   even: the rest is the stored window place ("x y width height"), read and
//         brought onto a set of screens;
//   odd:  the rest is the command line, its arguments separated by NUL bytes,
//         after the program's own name.
// Besides crashes and undefined behaviour, each checks what its callers rely on.
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SeedCorpus.h"
#include "app/WindowPlace.h"
#include "cli/CommandLine.h"
#include "config/TauntSlots.h"
#include "voice/VoiceLineTable.h"

namespace {

// libFuzzer only reports a crash, so a broken invariant must end the process.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant violated: %s\n", what);
        std::abort();
    }
}

void FuzzWindowPlace(const std::string& text) {
    const std::optional<QRect> place = jibeloom::ParseWindowGeometry(text);
    if (!place) {
        return;
    }
    Check(place->width() > 0 && place->height() > 0, "a place of no size");
    Check(jibeloom::ParseWindowGeometry(jibeloom::WindowGeometryText(*place)) == place,
          "a place does not read back as it was written");
    // The primary screen first, a second one to its left, a small third one.
    const std::vector<QRect> screens = {
        {0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}, {1920, -300, 800, 600}};
    const QSize minimum(488, 311);
    const QRect fitted = jibeloom::FitOnScreens(*place, screens, minimum);
    bool onAScreen = false;
    for (const QRect& screen : screens) {
        onAScreen = onAScreen || screen.contains(fitted);
    }
    // Every screen here is larger than the minimum, so the place fits wholly on one.
    Check(onAScreen, "a fitted place lies on no screen");
    Check(fitted.width() >= minimum.width() && fitted.height() >= minimum.height(),
          "a fitted place is smaller than the minimum");
}

void FuzzCommandLine(const std::string& text) {
    std::vector<std::string> arguments = {"jibeloom"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const jibeloom::CCommandLine line = jibeloom::ParseCommandLine(arguments);
    if (!line.error.empty()) {
        return;
    }
    const jibeloom::CVoiceLineTable& voices = jibeloom::CVoiceLineTable::BuiltIn();
    if (line.action == jibeloom::ConsoleAction::Set) {
        Check(!line.sets.empty(), "--set without a taunt");
        std::set<std::size_t> seen;
        for (const auto& [slot, id] : line.sets) {
            Check(slot < jibeloom::kTauntSlotCount, "--set names no slot");
            Check(seen.insert(slot).second, "--set sets a slot twice");
            Check(voices.IsVoiceLineId(id), "--set takes an ID that is no voice");
        }
    } else {
        Check(line.sets.empty(), "taunts set without --set");
    }
    if (line.action == jibeloom::ConsoleAction::Play) {
        Check(voices.IsVoiceLineId(std::to_string(line.playId)),
              "--play takes an ID that is no voice");
    }
    Check(!line.gameFolder || !line.gameFolder->empty(), "an empty game folder is taken");
}

void WriteSeeds(const std::filesystem::path& folder) {
    const auto seed = [&folder](const std::string& name, char selector, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << selector << text;
    };
    using namespace std::string_literals;
    seed("place", '\0', "100 80 600 400");
    seed("place-off-screen", '\0', "-4000 -4000 600 400");
    seed("place-past-int", '\0', "2147483000 100 2000 400");
    seed("args-set", '\1', "--set\0DM0=10042\0Unity 4=13757"s);
    seed("args-set-equals", '\1', "--game-folder=/games/v\0--set=Harm Taunt 3=10000"s);
    seed("args-play", '\1', "--play\00010042\0-platform\0offscreen"s);
    seed("args-wrong", '\1', "--list\0--show\0-xq\0--bogus=1\0extra"s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    jibeloom::fuzz::SeedFirstEmptyCorpus(*argc, *argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        FuzzWindowPlace(text);
    } else {
        FuzzCommandLine(text);
    }
    return 0;
}
