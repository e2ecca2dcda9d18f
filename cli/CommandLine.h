#pragma once
// The program's command line: what to do without a window (print the voice
// list or the taunts, set taunts, play a voice), or which game folder the
// window uses for this run.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jibeloom {

// Exit statuses of the program, one for each kind of failure.
inline constexpr int kExitOk = 0;
inline constexpr int kExitOutputFailed = 1;  // standard output could not be written
inline constexpr int kExitBadArguments = 2;  // unknown option, missing or wrong value, two actions
inline constexpr int kExitNoGameFolder = 3;  // no game folder known, or the one given is none;
                                             // --find-games: no installation found
inline constexpr int kExitSaveFailed = 4;    // --set: autoexec.cfg was not written
inline constexpr int kExitReadFailed = 5;    // --show: autoexec.cfg could not be read
inline constexpr int kExitPlayFailed = 6;    // --play: the voice could not be played
// The reader closed the pipe the output went to: what a shell reports for a
// program that SIGPIPE ended (128 + 13), which is how Linux ends one.
inline constexpr int kExitPipeClosed = 141;

enum class ConsoleAction { Window, Help, Version, List, Show, Set, Play, FindGames };

struct CCommandLine {
    ConsoleAction action = ConsoleAction::Window;
    // --game-folder, as given.
    std::optional<std::string> gameFolder;
    // --set: slot index (storage order) and voice ID text, in the order given.
    std::vector<std::pair<std::size_t, std::string>> sets;
    // --play: the voice ID.
    int playId = 0;
    // Not empty when the arguments are wrong: what to tell the user.
    std::string error;
    // The text of --help.
    std::string help;
};

// Reads the arguments, the program's own name first, as the system gave
// them (a folder's name keeps its bytes even where they are not UTF-8).
// The toolkit's own options (-platform offscreen, -style Fusion) are passed
// over, on every path: the window's toolkit takes them, and a command
// without a window has no use for them. Needs no application object. On
// wrong arguments `error` says why, and `action` still tells whether a
// command other than the window was asked for.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The arguments without the toolkit's own options and their values, as Qt's
// application objects take them out of argv (with one dash or two).
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& arguments);

// The text of --help; needs the application object.
std::string CommandLineHelp();

// The slot named `name`: its name as --show prints it ("DM0", "Unity3"), its
// key in autoexec.cfg without quotes ("TauntDM0"), or its caption in the
// window, with or without the word "Taunt" ("Death Match 1", "Harm Taunt 3").
// Letter case and the blanks between words do not matter.
std::optional<std::size_t> FindTauntSlot(std::string_view name);

}  // namespace jibeloom
