#pragma once
// Reads the twelve taunt slots from the game's autoexec.cfg and writes them
// back into their lines, leaving every other byte of the file as it was.

#include <optional>
#include <string>
#include <string_view>

#include "config/AtomicFileWriter.h"
#include "config/TauntSlots.h"

namespace jibeloom {

class CTauntConfig {
public:
    virtual ~CTauntConfig();

    CTauntSlots* m_pDlg = nullptr;  // the slots read and written; not owned

    // Sets the slots that have a taunt line with a value in the folder's
    // autoexec.cfg (found whatever its letter case). True when the file was
    // read; false, with every slot as it was, when there is no folder or file
    // or it cannot be read.
    bool LoadTaunts(const std::string& gameFolder);

    // Puts the non-empty slots into their taunt lines. True when the file was
    // rewritten or already held those values; false, with the file untouched
    // (and not created), when it is missing, read-only or cannot be replaced.
    bool SaveTaunts(const std::string& gameFolder);

    // After a false result: a short reason for the user that names the file.
    const std::string& GetLastError() const;

    // Replaces the file on save; tests make it fail on purpose.
    CAtomicFileWriter m_writer;

private:
    struct ConfigFile {
        std::string path;   // as found, in the file's own letter case
        std::string name;   // its file name, for messages
        std::string bytes;  // its whole content
    };

    // Finds the folder's autoexec.cfg and reads it whole; on failure sets a
    // reason that starts "Could not <verb> ...".
    std::optional<ConfigFile> ReadConfigFile(const std::string& gameFolder, std::string_view verb);
    bool Fail(std::string message);

    std::string m_lastError;
};

}  // namespace jibeloom
