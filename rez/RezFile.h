#pragma once
// The archive, opened read-only for the length of one operation. Reads are
// positional and never reach past the size the file had when it was opened.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/FileIo.h"
#include "base/FsPath.h"
#include "rez/RezSource.h"

namespace jibeloom {

class RezFile final : public RezSource {
public:
    // As InputFile::Open, for a path in UTF-8.
    FileOpenResult Open(const std::string& path) { return m_file.Open(ToFsPath(path)); }

    std::uint64_t Size() const override { return m_file.Size(); }

    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const override {
        return m_file.ReadAt(position, buffer, count);
    }

private:
    InputFile m_file;
};

}  // namespace jibeloom
