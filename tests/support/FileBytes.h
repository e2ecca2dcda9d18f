#pragma once
// A file's whole content as bytes, for tests that check what a program wrote.
// A file that cannot be read gives empty text.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace jibeloom::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace jibeloom::test
