#include "cli/ConsoleCommands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ExitSignals.h"
#include "app/GameFolder.h"
#include "app/GameInstall.h"
#include "app/InterruptedSaves.h"
#include "app/TauntApp.h"
#include "base/FsPath.h"
#include "cli/ConsoleStreams.h"
#include "config/ShownName.h"
#include "config/TauntSlots.h"
#include "front/MessageText.h"
#include "front/PlaybackEvents.h"
#include "front/SubtitleText.h"
#include "jibeloom_version.h"
#include "session/GameSession.h"
#include "session/SlotTexts.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {

namespace {

constexpr const char* kNoFolderMessage = QT_TRANSLATE_NOOP(
    "Console",
    "No Vantelle folder is known yet. Please locate your Vantelle Folder with --game-folder DIR.");

// One of our texts (marked with QT_TRANSLATE_NOOP for lupdate) in the user's
// language, its %1, %2... filled in one pass.
template <typename... Pieces>
std::string Tr(const char* source, const Pieces&... pieces) {
    QString text = QCoreApplication::translate("Console", source);
    if constexpr (sizeof...(pieces) > 0) {
        text = text.arg(QString::fromStdString(pieces)...);
    }
    return text.toStdString();
}

class Console {
public:
    Console(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {}

    // One message on the error stream, after the program's name, on a line
    // of its own ended as the platform ends lines (the stream is in text mode).
    void Tell(const CMessage& message) const { Tell(MessageTextUtf8(message)); }
    void Tell(const std::string& text) const {
        if (m_err == nullptr) {
            return;
        }
        // A text of several lines has the name before each.
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            std::fprintf(m_err, "jibeloom: %s\n", line.c_str());
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        std::fflush(m_err);
    }

    void Print(std::string_view text) {
        if (m_bPipeClosed) {
            return;
        }
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size()) {
            Failed();
        }
    }

    // Flushes standard output; a failure to write it is told and is the
    // result. A reader that has closed the pipe has all it wanted: nothing
    // is told, and the status is the one a shell reports for a program that
    // SIGPIPE ended, as on Linux.
    int Finish(int status) {
        errno = 0;
        if (!m_bPipeClosed && (std::fflush(m_out) != 0 || std::ferror(m_out) != 0)) {
            Failed();
        }
        if (m_bPipeClosed) {
            return kExitPipeClosed;
        }
        if (m_nWriteError != 0) {
            Tell(Tr(QT_TRANSLATE_NOOP("Console", "Could not write the output: %1."),
                    std::string(std::strerror(m_nWriteError))));
            return status == kExitOk ? kExitOutputFailed : status;
        }
        return status;
    }

private:
    void Failed() {
        const int error = errno != 0 ? errno : EIO;
        if (IsClosedPipe(error)) {
            m_bPipeClosed = true;
        } else if (m_nWriteError == 0) {
            m_nWriteError = error;
        }
    }

    std::FILE* m_out;
    std::FILE* m_err;
    int m_nWriteError = 0;
    bool m_bPipeClosed = false;
};

bool IsFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(ToFsPath(folder), ec);
}

std::string NoSuchFolder(const std::string& folder) {
    return Tr(QT_TRANSLATE_NOOP("Console", "The Vantelle folder '%1' does not exist."),
              ShownName(folder));
}

// The folder in its plain spelling (PlainGameFolder), with a separator at its
// end; nothing and a message when it is no folder.
std::optional<std::string> CheckedFolder(const std::string& given, const Console& console) {
    const std::optional<std::string> plain = PlainGameFolder(given);
    if (!plain) {
        console.Tell(DeviceFolderMessage(given));
        return std::nullopt;
    }
    std::string folder = WithTrailingSeparator(*plain);
    if (!IsFolder(folder)) {
        console.Tell(NoSuchFolder(folder));
        return std::nullopt;
    }
    return folder;
}

// The folder's archive and subtitles, each message of the archive's load told.
void LoadGame(const Console& console, CGameSession& session, const std::string& folder) {
    for (const CMessage& message : session.Load(folder).report.messages) {
        console.Tell(message);
    }
}

// The game folder of this run: the one given, else the one a start would
// settle on, without storing it. Empty when none is known; nothing and a
// message when the folder named is no folder.
std::optional<std::string> GameFolder(const CCommandLine& commandLine, CTauntApp& app,
                                      const Console& console) {
    if (commandLine.gameFolder) {
        return CheckedFolder(*commandLine.gameFolder, console);
    }
    // As a window would start, but storing nothing: a settings file that
    // cannot be used is told, and then on as if nothing were stored; a
    // refused folder ends the command.
    CSettledGameFolder settled = app.SettleGameFolder(StoreInstallFolder::No);
    for (const CMessage& notice : settled.notices) {
        console.Tell(notice);
    }
    if (settled.refused) {
        return std::nullopt;
    }
    const std::string& folder = settled.folder;
    if (!folder.empty() && !IsFolder(folder)) {
        console.Tell(NoSuchFolder(folder));
        return std::nullopt;
    }
    return folder;
}

// One line per voice: a text's line breaks and tabs, and any other control
// characters, become one blank for each run of them.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

// Where the first control character at or after `i` is; the text's size when none.
// Eight bytes are tested at a time: the subtitles hold few.
std::size_t NextControl(std::string_view text, std::size_t i) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, 8);
        const std::uint64_t del = bytes ^ (0x7F * kOnes);
        // A byte under 0x20, or one of 0x7F, sets its high bit here.
        if ((((bytes - 0x20 * kOnes) & ~bytes) | ((del - kOnes) & ~del)) & kHighs) {
            break;
        }
    }
    while (i < text.size() && !IsControl(text[i])) {
        ++i;
    }
    return i;
}

// Appends the text on one line: each run of control characters becomes one space.
void AppendOneLine(std::string& out, std::string_view text) {
    std::size_t i = 0;
    for (;;) {
        std::size_t control = NextControl(text, i);
        out.append(text, i, control - i);
        if (control == text.size()) {
            return;
        }
        while (control < text.size() && IsControl(text[control])) {
            ++control;
        }
        out += ' ';
        i = control;
    }
}

// The list as the window shows it for the folder: the game's own subtitles
// where it has them. What the archive's load reports is told, and the list
// still printed, as the window still shows it.
int List(Console& console, const std::string& folder) {
    CGameSession session;
    LoadGame(console, session, folder);
    const CVoiceLineTable& table = session.VoiceLines();
    // As the window says it of a voice line without a subtitle.
    const std::string noSubtitle = NoSubtitleText().toStdString();
    std::string out;
    // An ID, a tab and a newline take at most 13 bytes: a line more than its text.
    std::size_t size = 0;
    table.ForEachListed([&size, &noSubtitle](int, std::string_view line) {
        size += 13 + (line.empty() ? noSubtitle.size() : line.size());
    });
    out.reserve(size);
    table.ForEachListed([&out, &noSubtitle](int id, std::string_view line) {
        char digits[12];
        out.append(digits, std::to_chars(std::begin(digits), std::end(digits), id).ptr);
        out += '\t';
        if (line.empty()) {
            out += noSubtitle;
        } else {
            AppendOneLine(out, line);
        }
        out += '\n';
    });
    console.Print(out);
    return kExitOk;
}

int Show(Console& console, const std::string& folder) {
    CGameSession session;
    session.SetGameFolder(folder);
    const CTauntLoadResult loaded = session.ReadTaunts();
    if (!loaded.taunts) {
        console.Tell(loaded.error.value_or(MakeMessage(MessageId::ReasonCannotRead)));
        return kExitReadFailed;
    }
    std::string out;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        out += kTauntSlots[slot].name;
        out += ' ';
        out += session.Taunt(slot);
        out += '\n';
    }
    console.Print(out);
    return kExitOk;
}

int Set(Console& console, const std::string& folder, const CCommandLine& commandLine,
        const CTauntApp& app, IFileClock* fileClock) {
    // As the window's Save: the slots named are the changes, written into the
    // file as it is then; every other line stays as the file has it. Nothing
    // is read first, so every slot named is a change.
    // A value asked for that would not reach the file fails the whole save.
    // Without a read before, the session expects the file to have every
    // taunt line and waits on a new one that lacks some, as on one that the
    // game is still writing.
    CGameSession::Options options;
    options.config.allValuesOrNothing = true;
    options.config.journalFolder = SaveJournalFolder(app.GetApplicationName());
    options.config.clock = fileClock;
    CGameSession session(std::move(options));
    session.SetGameFolder(folder);
    for (const auto& [slot, id] : commandLine.sets) {
        session.SetTaunt(slot, id);
    }
    const CGameSaved saved = session.Save();
    if (saved) {
        console.Print(MessageTextUtf8(SavedMessage()) + "\n");
    }
    // Why it failed; or what the window adds to its confirmation: empty slots
    // whose lines stayed, and what became of the file itself.
    for (const CMessage& message : saved.Messages()) {
        console.Tell(message);
    }
    return saved ? kExitOk : kExitSaveFailed;
}

// Plays the voice as the window's Play does, and waits for its end.
int Play(Console& console, const std::string& folder, int voiceId) {
    CGameSession session;
    LoadGame(console, session, folder);
    CPlaybackEvents playback(session);

    // Every way out takes the copy with it: the end, a failure, a signal.
    CExitSignals exitSignals;
    exitSignals.SetCleanUp([&session] { session.EndAtOnce(); });
    const VoicePlayResult played = session.Play(voiceId);
    if (!played) {
        if (played.message) {
            console.Tell(*played.message);
        }
        return kExitPlayFailed;
    }

    QEventLoop loop;
    int status = kExitOk;
    QObject::connect(&playback, &CPlaybackEvents::playbackEnded, &loop,
                     [&](const VoiceEnded& ended) {
                         if (const std::optional<CMessage> message = ended.Message()) {
                             console.Tell(*message);
                             status = kExitPlayFailed;
                         }
                         loop.quit();
                     });
    // A pipeline that never ends must not hold the terminal: well past the
    // voice's own length, it is given up.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        console.Tell(Tr(QT_TRANSLATE_NOOP("Console", "The voice '%1' did not come to its end."),
                        std::to_string(voiceId) + ".wav"));
        status = kExitPlayFailed;
        loop.quit();
    });
    watchdog.start(PlayWatchdogMilliseconds(session.PlayingDuration()));
    loop.exec();
    session.Stop();
    return status;
}

// Every installation the lookup finds, a line each: its folder, a tab, and
// where it was found. None found is a failure, told.
int FindGames(Console& console) {
    const std::vector<CGameInstall> installs = FindGameInstalls();
    if (installs.empty()) {
        console.Tell(MakeMessage(MessageId::NoInstallFound));
        return kExitNoGameFolder;
    }
    std::string out;
    for (const CGameInstall& install : installs) {
        // Escaped like every name told, so that a tab or a line break in a
        // folder's name cannot break the line apart.
        out += ShownName(install.folder);
        out += '\t';
        out += MessageTextUtf8(GameInstallSourceMessage(install.source));
        out += '\n';
    }
    console.Print(out);
    return kExitOk;
}

}  // namespace

int PlayWatchdogMilliseconds(double durationSeconds) {
    // In floating point to the end: the header's claim may be anything.
    const double seconds =
        std::isnan(durationSeconds) || durationSeconds < 0.0 ? 0.0 : durationSeconds;
    const double milliseconds = seconds * 1000.0 + 30000.0;
    constexpr double kLongest = std::numeric_limits<int>::max();
    return milliseconds >= kLongest ? std::numeric_limits<int>::max()
                                    : static_cast<int>(milliseconds);
}

std::optional<std::string> GivenGameFolder(const std::string& given, std::FILE* err) {
    return CheckedFolder(given, Console(stdout, err));
}

int RunConsoleCommand(const CCommandLine& commandLine, CTauntApp& app, std::FILE* out,
                      std::FILE* err, IFileClock* fileClock) {
    Console console(out, err);
    if (!commandLine.error.empty()) {
        console.Tell(Tr(QT_TRANSLATE_NOOP("Console", "%1 See --help."), commandLine.error));
        return kExitBadArguments;
    }
    switch (commandLine.action) {
        case ConsoleAction::Help:
            console.Print(CommandLineHelp());
            return console.Finish(kExitOk);
        case ConsoleAction::Version:
            console.Print("Jibeloom " JIBELOOM_VERSION_TEXT "\n");
            return console.Finish(kExitOk);
        case ConsoleAction::Window:
            return kExitOk;
        default:
            break;
    }
    // As the window does at its start, for the commands that read or write
    // the taunt file or leave a voice's copy: the folders here, before the
    // command, which is short. Listing the voices or the installations
    // touches neither, and is not kept waiting on a sweep.
    if (commandLine.action == ConsoleAction::Show || commandLine.action == ConsoleAction::Set ||
        commandLine.action == ConsoleAction::Play) {
        for (const CMessage& message : SettleEarlierRuns(app.GetApplicationName())) {
            console.Tell(message);
        }
    }

    // The installations, whatever folder is stored or given.
    if (commandLine.action == ConsoleAction::FindGames) {
        return console.Finish(FindGames(console));
    }
    const std::optional<std::string> folder = GameFolder(commandLine, app, console);
    if (!folder) {
        return kExitNoGameFolder;
    }
    // The list too: without the game it would be the built-in texts, not the game's.
    if (folder->empty()) {
        console.Tell(Tr(kNoFolderMessage));
        return kExitNoGameFolder;
    }
    switch (commandLine.action) {
        case ConsoleAction::List:
            return console.Finish(List(console, *folder));
        case ConsoleAction::Show:
            return console.Finish(Show(console, *folder));
        case ConsoleAction::Set:
            return console.Finish(Set(console, *folder, commandLine, app, fileClock));
        case ConsoleAction::Play:
            return console.Finish(Play(console, *folder, commandLine.playId));
        default:
            return kExitOk;
    }
}

}  // namespace jibeloom
