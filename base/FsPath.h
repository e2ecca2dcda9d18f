#pragma once
// Our paths are 8-bit text in UTF-8; the file system has a form of its own
// on Windows (UTF-16). These convert between the two.

#include <filesystem>
#include <string>
#include <string_view>

namespace jibeloom {

std::filesystem::path ToFsPath(std::string_view utf8);
std::string FromFsPath(const std::filesystem::path& path);

}  // namespace jibeloom
