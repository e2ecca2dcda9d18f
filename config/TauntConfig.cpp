#include "config/TauntConfig.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "config/GamePath.h"
#include "config/TauntText.h"

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileName = "autoexec.cfg";

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// The whole file as bytes, or nothing with `reason` set. Only regular files
// are read, so a pipe or device in the file's place cannot hang or flood us.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(ToFsPath(path), ec)) {
        reason = ec ? "it cannot be opened" : "it is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(ToFsPath(path), std::ios::binary);
    if (!in) {
        reason = "it cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        reason = "it cannot be read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

CTauntConfig::~CTauntConfig() = default;

const std::string& CTauntConfig::GetLastError() const {
    return m_lastError;
}

bool CTauntConfig::Fail(std::string message) {
    m_lastError = std::move(message);
    return false;
}

std::optional<CTauntConfig::ConfigFile> CTauntConfig::ReadConfigFile(const std::string& gameFolder,
                                                                     std::string_view verb) {
    const auto fail = [this, verb](std::string_view name, std::string_view reason) {
        Fail("Could not " + std::string(verb) + " " + Quoted(name) + ": " + std::string(reason) +
             ".");
        return std::nullopt;
    };
    if (m_pDlg == nullptr) {
        return fail(kFileName, "there are no taunt slots");
    }
    // Without a folder the bare name would resolve against whatever folder we
    // were started from, which may hold some other game's file.
    if (gameFolder.empty()) {
        return fail(kFileName, "no game folder is set");
    }
    // A save rewrites the file that a load reads; a missing one is not created.
    auto path = FindInFolderNoCase(gameFolder, kFileName);
    if (!path) {
        return fail(kFileName, "the file is not in the game folder");
    }
    ConfigFile file{*path, FromFsPath(ToFsPath(*path).filename()), {}};
    std::string reason;
    auto bytes = ReadFileBytes(file.path, reason);
    if (!bytes) {
        return fail(file.name, reason);
    }
    file.bytes = std::move(*bytes);
    return file;
}

bool CTauntConfig::LoadTaunts(const std::string& gameFolder) {
    m_lastError.clear();
    const auto file = ReadConfigFile(gameFolder, "read");
    if (!file) {
        return false;
    }
    ReadTauntBytes(file->bytes, *m_pDlg);
    return true;
}

bool CTauntConfig::SaveTaunts(const std::string& gameFolder) {
    m_lastError.clear();
    const auto file = ReadConfigFile(gameFolder, "write");
    if (!file) {
        return false;
    }
    const std::string name = Quoted(file->name);
    const TauntRewrite rewrite = RewriteTauntBytes(file->bytes, *m_pDlg);
    if (rewrite.badSlot) {
        return Fail("Could not write " + name + ": the taunt " +
                    std::string(kTauntSlots[*rewrite.badSlot].name) + " holds no voice ID.");
    }
    // Nothing to change: leave the file alone, its time stamp included.
    if (rewrite.changedLines == 0) {
        return true;
    }
    if (!m_writer.Replace(file->path, rewrite.bytes)) {
        return Fail("Could not write " + name + ": " + m_writer.Error() + ".");
    }
    return true;
}

}  // namespace jibeloom
