/*
 * Collects directories and resources in two flat lists and turns them into the bytes of an
 * archive. Directories refer to subdirectories and resources by index, so the tree needs no
 * pointers. Build() reserves the header, lets WriteTree() append each directory after its
 * subdirectories, and fills in the header last, when the root listing's place is known. Layout is
 * both the record for the caller and the working memory through which a parent's entry learns
 * where its subdirectory's listing went.
 */
#include "rez/RezWriter.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "config/GamePath.h"
#include "rez/RezFormat.h"

namespace jibeloom {

namespace {

void PutLE32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Overwrites four bytes already in the buffer, so at + 4 must not exceed its size.
void SetLE32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutString(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// The position the next byte will get. It is narrowed to the format's 32 bits, so an archive has
// to stay below 4 GiB.
std::uint32_t Offset(const std::vector<std::uint8_t>& out) {
    return static_cast<std::uint32_t>(out.size());
}

}  // namespace

// The root takes index 0, which Root() and Build() count on.
RezWriter::RezWriter(Signature signature) : m_signature(signature) {
    m_directories.push_back(Directory{});  // the root, which has no name
}

// Returns the new directory's index, which stays valid because directories are never removed. The
// parent must have been added before.
RezWriter::DirId RezWriter::AddDirectory(DirId parent, std::string name) {
    const DirId id = m_directories.size();
    m_directories.push_back(Directory{std::move(name), {}, {}});
    m_directories.at(parent).subdirectories.push_back(id);
    return id;
}

std::size_t RezWriter::AddResource(DirId dir, std::string name, std::string type,
                                   std::vector<std::uint8_t> data, std::string description,
                                   std::vector<std::uint32_t> keys) {
    // WriteDirectory() copies the type into a four-byte array without a check of its own and
    // relies on this cut.
    if (type.size() > rez::kTypeTextSize) {
        type.resize(rez::kTypeTextSize);
    }
    const std::size_t index = m_resources.size();
    m_resources.push_back(Resource{std::move(name), std::move(type), std::move(data),
                                   std::move(description), std::move(keys)});
    m_directories.at(dir).resources.push_back(index);
    return index;
}

void RezWriter::WriteTree(std::vector<std::uint8_t>& out, Layout& layout) const {
    // Post-order without recursion, so that any depth can be written: a
    // directory is written once all its subdirectories are.
    std::vector<std::pair<DirId, std::size_t>> stack{{Root(), 0}};
    while (!stack.empty()) {
        // These refer into the top of the stack and dangle once emplace_back() makes it grow. So
        // next is advanced before the push, and the loop starts over after it.
        auto& [dir, next] = stack.back();
        if (next < m_directories[dir].subdirectories.size()) {
            const DirId sub = m_directories[dir].subdirectories[next++];
            stack.emplace_back(sub, 0);
            continue;
        }
        WriteDirectory(dir, out, layout);
        stack.pop_back();
    }
}

// Appends the data of the directory's own resources, then its listing. For example, a first
// directory with one 10-byte resource "x" of type "WAV", without description or keys, has its data
// at 168 and its listing at 178. The entry takes 4 + 24 + 2 + 1 = 31 bytes, so the next directory
// starts at 209.
void RezWriter::WriteDirectory(DirId dir, std::vector<std::uint8_t>& out, Layout& layout) const {
    const Directory& d = m_directories[dir];
    for (std::size_t r : d.resources) {
        layout.resources[r].dataPos = Offset(out);
        out.insert(out.end(), m_resources[r].data.begin(), m_resources[r].data.end());
    }

    const std::uint32_t listingPos = Offset(out);
    auto writeSubdirectories = [&] {
        for (DirId sub : d.subdirectories) {
            layout.directories[sub].entryPos = Offset(out);
            PutLE32(out, rez::kDirectoryEntry);
            // Already set, because WriteTree() finished this subdirectory earlier; in any other
            // order zeros would be written here.
            PutLE32(out, layout.directories[sub].listingPos);
            PutLE32(out, layout.directories[sub].listingSize);
            PutLE32(out, m_nTime);
            PutString(out, m_directories[sub].name);
        }
    };
    auto writeResources = [&] {
        for (std::size_t r : d.resources) {
            const Resource& res = m_resources[r];
            layout.resources[r].entryPos = Offset(out);
            PutLE32(out, rez::kResourceEntry);
            PutLE32(out, layout.resources[r].dataPos);
            PutLE32(out, static_cast<std::uint32_t>(res.data.size()));
            PutLE32(out, m_nTime);
            // The ID is the index over the whole archive, not the place within this directory.
            PutLE32(out, static_cast<std::uint32_t>(r));
            // The type text goes back to front, zero-padded to four bytes.
            std::uint8_t type[rez::kTypeTextSize] = {};
            // "WAV" becomes the bytes V, A, W, 0.
            std::reverse_copy(res.type.begin(), res.type.end(), type);
            out.insert(out.end(), type, type + rez::kTypeTextSize);
            PutLE32(out, static_cast<std::uint32_t>(res.keys.size()));
            PutString(out, res.name);
            PutString(out, res.description);
            for (std::uint32_t key : res.keys) {
                PutLE32(out, key);
            }
        }
    };
    if (m_order == Order::DirectoriesFirst) {
        writeSubdirectories();
        writeResources();
    } else {
        writeResources();
        writeSubdirectories();
    }
    // Kept for the parent's entry, or for the header when this is the root. The size is known only
    // after both kinds of entry are written.
    layout.directories[dir].listingPos = listingPos;
    layout.directories[dir].listingSize = Offset(out) - listingPos;
}

std::vector<std::uint8_t> RezWriter::Build(Layout* layoutOut) const {
    Layout layout;
    layout.directories.resize(m_directories.size());
    layout.resources.resize(m_resources.size());

    // The header's 168 bytes are held free from the start, so that every Offset() taken later is
    // already a final file position.
    std::vector<std::uint8_t> out(rez::kHeaderSize, 0);
    const std::string_view signature =
        m_signature == Signature::RezMgr ? rez::kSignatureRezMgr : rez::kSignatureWinRez;
    const std::string_view banner = " Version 1\r\nWritten by Jibeloom\r\n\x1a";
    // Signature and banner take 8 + 34 of the 127 text bytes; the rest stays zero.
    std::copy(signature.begin(), signature.end(), out.begin());
    std::copy(banner.begin(), banner.end(),
              out.begin() + static_cast<std::ptrdiff_t>(signature.size()));

    WriteTree(out, layout);

    std::uint32_t largestKeys = 0;
    std::uint32_t largestDirName = 0;
    std::uint32_t largestName = 0;
    std::uint32_t largestComment = 0;
    // Starts at 1 because the root's name is never written. The sizes include the terminator, so
    // "Voice" counts as 6.
    for (std::size_t i = 1; i < m_directories.size(); ++i) {
        largestDirName =
            std::max(largestDirName, static_cast<std::uint32_t>(m_directories[i].name.size() + 1));
    }
    for (const Resource& res : m_resources) {
        largestKeys = std::max(largestKeys, static_cast<std::uint32_t>(res.keys.size()));
        largestName = std::max(largestName, static_cast<std::uint32_t>(res.name.size() + 1));
        largestComment =
            std::max(largestComment, static_cast<std::uint32_t>(res.description.size() + 1));
    }
    // Ten values in the order of the header indices, from offset 127 on: the root listing's
    // position lands at 131, and the last value ends just before the one-byte field at 167.
    const std::uint32_t values[rez::kHeaderValueCount - 1] = {
        1,
        layout.directories[Root()].listingPos,
        layout.directories[Root()].listingSize,
        m_nTime,
        Offset(out),
        m_nTime,
        largestKeys,
        largestDirName,
        largestName,
        largestComment,
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SetLE32(out, rez::kTextBlockSize + 4 * i, values[i]);
    }
    out[rez::kIsSortedField] = 0;

    layout.fileSize = Offset(out);
    if (layoutOut != nullptr) {
        *layoutOut = std::move(layout);
    }
    return out;
}

bool RezWriter::WriteFile(const std::string& path, Layout* layout) const {
    const std::vector<std::uint8_t> bytes = Build(layout);
    std::ofstream file(ToFsPath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only here; the result is
    // therefore tested afterwards. A failed open also ends as false, though the layout has been
    // filled in by then.
    file.close();
    return !file.fail();
}

}  // namespace jibeloom
