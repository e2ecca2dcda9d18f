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

bool CTauntConfig::LoadTaunts(const std::string& gameFolder) {
    m_lastError.clear();
    const std::string what = "Could not read " + Quoted(kFileName) + ": ";
    if (m_pDlg == nullptr) {
        return Fail(what + "there are no taunt slots to fill.");
    }
    // Without a folder the bare name would resolve against whatever folder we
    // were started from, which may hold some other game's file.
    if (gameFolder.empty()) {
        return Fail(what + "no game folder is set.");
    }
    const auto path = FindInFolderNoCase(gameFolder, kFileName);
    if (!path) {
        return Fail(what + "the file is not in the game folder.");
    }
    const std::string name = FromFsPath(ToFsPath(*path).filename());
    std::string reason;
    const auto bytes = ReadFileBytes(*path, reason);
    if (!bytes) {
        return Fail("Could not read " + Quoted(name) + ": " + reason + ".");
    }
    ReadTauntBytes(*bytes, *m_pDlg);
    return true;
}

bool CTauntConfig::SaveTaunts(const std::string& gameFolder) {
    m_lastError.clear();
    const std::string what = "Could not write " + Quoted(kFileName) + ": ";
    if (m_pDlg == nullptr) {
        return Fail(what + "there are no taunt slots to save.");
    }
    if (gameFolder.empty()) {
        return Fail(what + "no game folder is set.");
    }
    // A save rewrites the file that a load would read; a missing one is not created.
    const auto path = FindInFolderNoCase(gameFolder, kFileName);
    if (!path) {
        return Fail(what + "the file is not in the game folder.");
    }
    const std::string name = Quoted(FromFsPath(ToFsPath(*path).filename()));
    std::string reason;
    const auto bytes = ReadFileBytes(*path, reason);
    if (!bytes) {
        return Fail("Could not write " + name + ": " + reason + ".");
    }
    const TauntRewrite rewrite = RewriteTauntBytes(*bytes, *m_pDlg);
    if (rewrite.badSlot) {
        return Fail("Could not write " + name + ": the taunt " +
                    std::string(kTauntSlots[*rewrite.badSlot].name) + " holds no voice ID.");
    }
    // Nothing to change: leave the file alone, its time stamp included.
    if (rewrite.changedLines == 0) {
        return true;
    }
    if (!m_writer.Replace(*path, rewrite.bytes)) {
        return Fail("Could not write " + name + ": " + m_writer.Error() + ".");
    }
    return true;
}

}  // namespace jibeloom
