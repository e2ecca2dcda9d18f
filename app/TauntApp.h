#pragma once
// The application object: settles the game folder at start-up and keeps the
// per-user stored setting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

// The folder that settling the game folder would take, and where it came from.
struct CFoundGameFolder {
    enum class Source {
        None,     // neither stored nor installed: the folder is empty
        Setting,  // the stored setting, as stored but in its plain spelling
        Install,  // the game's installation entry, with a separator appended when missing
    };
    std::string folder;
    Source source = Source::None;
    // Why the stored folder is not taken (a device path, see PlainGameFolder),
    // for the user; the folder is then empty. Empty otherwise.
    std::optional<CMessage> refusal;
};

// The game folder a run starts with, and what settling it has to tell the
// user (a setting that cannot be read or stored), in order.
struct CSettledGameFolder {
    // Empty when none is known. Values the program produces end in a
    // separator; a stored value is used as stored, in its plain spelling.
    std::string folder;
    std::vector<CMessage> notices;
    // The stored folder was refused (among the notices, why): the folder is empty.
    bool refused = false;
};

// Whether settling stores the folder of the game's installation entry: a
// window's start does, so that the next start finds the same; a command
// leaves the setting as it is.
enum class StoreInstallFolder { Yes, No };

class CTauntApp {
public:
    // The name under which the stored setting is kept, normally
    // ApplicationNameFromExecutable of the running program. A game folder
    // given for this run (on the command line) is what SettleGameFolder
    // gives, neither looking one up nor storing it.
    explicit CTauntApp(std::string applicationName,
                       std::optional<std::string> givenGameFolder = std::nullopt);
    CTauntApp(const CTauntApp&) = delete;
    CTauntApp& operator=(const CTauntApp&) = delete;

    // The folder given for this run wins. Otherwise the stored setting, even
    // when it names a folder that is gone; otherwise the game's installation
    // entry, with a separator appended when missing, which is then stored;
    // otherwise no folder. A settings file that is refused
    // (SettingsFileProblem), a stored folder that is refused (a device path:
    // then no folder, and the setting stays as it is), or a folder that cannot
    // be stored, is a notice. The one place where a start, the window's or a
    // command's, settles its folder.
    CSettledGameFolder SettleGameFolder(StoreInstallFolder store = StoreInstallFolder::Yes);

    // The folder that SettleGameFolder would take, without storing anything.
    CFoundGameFolder FindGameFolder() const;

    // The per-user store, addressed by maker, application name, section and
    // entry. A missing entry reads as empty text. Writing gives false when the
    // store could not be written. While there is a SettingsFileProblem(),
    // nothing is read (every entry is empty) and nothing is written. An
    // expandable value of the registry (REG_EXPAND_SZ) is read expanded.
    std::string GetProfileString(const std::string& section, const std::string& entry) const;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value);

    // Why the per-user settings file is not used at all, naming it; nothing
    // when it is usable. Where the setting is a file, a file that cannot be
    // read as ours is left exactly as it is: something that is no regular file
    // (a FIFO would hold every start up as it is read), a link to nothing
    // (writing would make its target), a file over kMaxSettingsFileBytes, or
    // one that QSettings cannot parse (it would rewrite what it understood).
    // In the registry, a stored game folder that is not text (REG_SZ, or
    // REG_EXPAND_SZ, which is read expanded) is left as it is likewise.
    std::optional<CMessage> SettingsFileProblem() const;

    // Stores `folder` as the game folder. Gives what the user is to be told
    // when it could not be stored (it is then used for this run only), nothing
    // when it was stored.
    std::optional<CMessage> StoreGameFolder(const std::string& folder);

    const std::string& GetApplicationName() const { return m_strAppName; }

private:
    // A settings file that is there but cannot be read as ours, and why.
    struct RefusedSettings {
        enum class Kind { NotRegularFile, DanglingLink, TooLarge, NotSettingsFormat, NotText };
        std::string file;  // on Windows, the registry value of the game folder
        Kind kind;
        std::string typeName;  // NotText: the registry type the value has
        // Why, as a reason of "could not store ... in <file>: <reason>".
        CMessage Reason() const;
    };
    // None when there is no such file, or the setting is kept in no file.
    std::optional<RefusedSettings> RefusedSettingsFile() const;
    // Why the stored setting could not be written, and where it is kept.
    struct WriteFailure {
        std::string file;
        CMessage reason;
    };
    // WriteProfileString, with why it failed; nothing when it was written.
    std::optional<WriteFailure> WriteProfileValue(const std::string& section,
                                                  const std::string& entry,
                                                  const std::string& value);

    std::string m_strAppName;
    std::optional<std::string> m_givenGameFolder;
};

// Settings of ours are a few lines; a file far larger is not ours to read or rewrite.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{1} << 20;

// The maker: the About box names it, and the stored setting lives under its name.
inline constexpr char kMakerName[] = "Corvessa Software";

// The executable's file name without its extension, so that a renamed program
// keeps a setting of its own. "Jibeloom" when the path names no file.
std::string ApplicationNameFromExecutable(const std::string& executablePath);

}  // namespace jibeloom
