#pragma once
// The application object: settles the game folder at start-up, runs the main
// window, and keeps the per-user stored setting.

#include <functional>
#include <optional>
#include <string>

namespace jibeloom {

class CTauntApp {
public:
    // The name under which the stored setting is kept, normally
    // ApplicationNameFromExecutable of the running program.
    explicit CTauntApp(std::string applicationName);
    ~CTauntApp();
    CTauntApp(const CTauntApp&) = delete;
    CTauntApp& operator=(const CTauntApp&) = delete;

    // The game folder; empty until known. Values the program produces end in a
    // separator; a stored value is used exactly as stored.
    std::string m_strGameFolder;

    // Constructs and runs the main window modally; set by main().
    std::function<void()> m_runMainWindow;

    // The game folder given for this run (on the command line): InitInstance
    // takes it as it is, neither looking one up nor storing it.
    std::optional<std::string> m_givenGameFolder;

    // Settles the game folder, then runs the main window (if set). Returns
    // false: the program ends when the window closes.
    bool InitInstance();

    // The stored setting wins, even when it names a folder that is gone;
    // otherwise the game's installation entry, with a separator appended when
    // missing, becomes the game folder and is stored; otherwise the folder
    // stays empty.
    void SettleGameFolder();

    // The folder that SettleGameFolder would take, without storing anything;
    // `fromInstall` tells whether it came from the installation entry.
    std::string FindGameFolder(bool* fromInstall = nullptr) const;

    // The per-user store, addressed by maker, application name, section and
    // entry. A missing entry reads as empty text. Writing gives false when the
    // store could not be written.
    std::string GetProfileString(const std::string& section, const std::string& entry) const;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value);

    const std::string& GetApplicationName() const { return m_strAppName; }

private:
    std::string m_strAppName;
};

// The maker under whose name the stored setting lives.
inline constexpr char kRegistryKey[] = "Corvessa Software";

// The current application object, or nullptr when there is none.
CTauntApp* GetTauntApp();

// The executable's file name without its extension, so that a renamed program
// keeps a setting of its own. "Jibeloom" when the path names no file.
std::string ApplicationNameFromExecutable(const std::string& executablePath);

}  // namespace jibeloom
