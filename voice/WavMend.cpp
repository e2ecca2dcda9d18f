#include "voice/WavMend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "base/ByteOrder.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jibeloom {

namespace {

constexpr std::uint16_t kTagMsAdpcm = 2;
constexpr std::uint16_t kTagImaAdpcm = 0x11;
// A WAV file has a handful of chunks; this many is no voice.
constexpr int kMaxChunks = 1024;

// A signed 16-bit sample or coefficient.
std::int16_t ReadLE16Signed(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::int16_t>(ReadLE16(bytes, at));
}

#ifdef _WIN32
std::FILE* OpenForUpdate(const std::string& path) {
    const std::u8string u8(path.begin(), path.end());
    return _wfopen(std::filesystem::path(u8).c_str(), L"r+b");
}
int Seek(std::FILE* f, long long at, int whence) {
    return _fseeki64(f, at, whence);
}
long long Tell(std::FILE* f) {
    return _ftelli64(f);
}
#else
std::FILE* OpenForUpdate(const std::string& path) {
    return std::fopen(path.c_str(), "r+b");
}
int Seek(std::FILE* f, long long at, int whence) {
    return fseeko(f, static_cast<off_t>(at), whence);
}
long long Tell(std::FILE* f) {
    return static_cast<long long>(ftello(f));
}
#endif

class File {
public:
    explicit File(const std::string& path) : m_pFile(OpenForUpdate(path)) {}
    ~File() {
        if (m_pFile != nullptr) {
            std::fclose(m_pFile);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    long long Size() {
        if (Seek(m_pFile, 0, SEEK_END) != 0) {
            return -1;
        }
        return Tell(m_pFile);
    }
    bool Read(long long at, void* out, std::size_t n) {
        return Seek(m_pFile, at, SEEK_SET) == 0 && std::fread(out, 1, n, m_pFile) == n;
    }
    bool Write(long long at, const void* data, std::size_t n) {
        return Seek(m_pFile, at, SEEK_SET) == 0 && std::fwrite(data, 1, n, m_pFile) == n;
    }
    bool Truncate(long long size) {
        std::fflush(m_pFile);
#ifdef _WIN32
        return _chsize_s(_fileno(m_pFile), size) == 0;
#else
        return ::ftruncate(fileno(m_pFile), static_cast<off_t>(size)) == 0;
#endif
    }
    bool Flush() { return std::fflush(m_pFile) == 0; }

private:
    std::FILE* m_pFile;
};

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint16_t blockAlign = 0;
    std::vector<std::array<int, 2>> coefficients;  // MS ADPCM
};

Format ReadFormat(const std::vector<unsigned char>& fmt) {
    Format f;
    if (fmt.size() < 16) {
        return f;
    }
    f.tag = ReadLE16(fmt, 0);
    f.channels = ReadLE16(fmt, 2);
    f.blockAlign = ReadLE16(fmt, 12);
    // MS ADPCM: cbSize, samples per block, number of coefficient pairs, the pairs.
    if (f.tag == kTagMsAdpcm && fmt.size() >= 22) {
        const std::size_t count = ReadLE16(fmt, 20);
        for (std::size_t i = 0; i < count && 22 + 4 * i + 4 <= fmt.size(); ++i) {
            f.coefficients.push_back(
                {ReadLE16Signed(fmt, 22 + 4 * i), ReadLE16Signed(fmt, 24 + 4 * i)});
        }
    }
    return f;
}

// Completes a mono MS ADPCM block cut short: decodes what is there, then
// chooses for every missing sample the code that brings the signal closest
// to silence, so the completed tail fades out instead of extrapolating.
void CompleteMsAdpcmBlock(const Format& f, std::vector<unsigned char>& block, std::size_t have) {
    static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                       768, 614, 512, 409, 307, 230, 230, 230};
    if (f.channels != 1 || have < 7 || block[0] >= f.coefficients.size()) {
        return;  // the zero bytes already there decode as they may
    }
    const auto [c1, c2] = f.coefficients[block[0]];
    int delta = ReadLE16Signed(block, 1);
    int s1 = ReadLE16Signed(block, 3);
    int s2 = ReadLE16Signed(block, 5);
    // Copied in by name: clang before 16 cannot capture a structured binding.
    auto step = [&, c1 = c1, c2 = c2](int code) {
        const int predicted = (s1 * c1 + s2 * c2) / 256;
        const int signedCode = code >= 8 ? code - 16 : code;
        const int sample = std::clamp(predicted + signedCode * delta, -32768, 32767);
        return sample;
    };
    auto advance = [&](int code, int sample) {
        s2 = s1;
        s1 = sample;
        delta = std::max(16, kAdapt[code] * delta / 256);
    };
    for (std::size_t i = 7; i < block.size(); ++i) {
        int codes[2] = {block[i] >> 4, block[i] & 0x0F};
        for (int half = 0; half < 2; ++half) {
            if (i >= have) {
                int best = 0;
                for (int code = 1; code < 16; ++code) {
                    if (std::abs(step(code)) < std::abs(step(best))) {
                        best = code;
                    }
                }
                codes[half] = best;
            }
            advance(codes[half], step(codes[half]));
        }
        block[i] = static_cast<unsigned char>((codes[0] << 4) | codes[1]);
    }
}

}  // namespace

WavCheck CheckAndMendWav(const std::string& path) {
    File file(path);
    if (!file.IsOpen()) {
        return WavCheck::Unreadable;
    }
    const long long size = file.Size();
    unsigned char head[12];
    if (size < 0) {
        return WavCheck::Unreadable;
    }
    if (size < 12 || !file.Read(0, head, sizeof head)) {
        return WavCheck::NotWave;
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        return WavCheck::NotWave;
    }

    // Find the format and the data chunk; everything is bounded by the file.
    Format format;
    long long dataStart = -1;  // first data byte
    std::uint32_t dataSize = 0;
    long long at = 12;
    for (int n = 0; n < kMaxChunks && at + 8 <= size; ++n) {
        unsigned char chunk[8];
        if (!file.Read(at, chunk, sizeof chunk)) {
            break;
        }
        const std::uint32_t length = ReadLE32(chunk, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length <= 4096 && at + 8 + length <= size) {
            std::vector<unsigned char> fmt(length);
            if (file.Read(at + 8, fmt.data(), fmt.size())) {
                format = ReadFormat(fmt);
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && dataStart < 0) {
            dataStart = at + 8;
            dataSize = length;
        }
        at += 8 + static_cast<long long>(length) + (length & 1);
    }
    // Only a data chunk that ends the file is mended: what follows it is
    // read by the parser correctly.
    if (dataStart < 0 || dataStart + dataSize < size - 1 || dataStart + dataSize > size) {
        return WavCheck::Ok;
    }
    const bool hasPad = dataStart + dataSize == size - 1;

    const bool adpcm = format.tag == kTagMsAdpcm || format.tag == kTagImaAdpcm;
    if (adpcm && format.blockAlign > 0 && dataSize % format.blockAlign != 0) {
        const std::size_t have = dataSize % format.blockAlign;
        std::vector<unsigned char> block(format.blockAlign, 0);
        const long long blockStart = dataStart + dataSize - static_cast<long long>(have);
        if (!file.Read(blockStart, block.data(), have)) {
            return WavCheck::Ok;
        }
        if (format.tag == kTagMsAdpcm) {
            CompleteMsAdpcmBlock(format, block, have);
        }
        // IMA ADPCM: zero codes hold the last sample, which is silent enough.
        const std::uint32_t newSize = dataSize - static_cast<std::uint32_t>(have) + format.blockAlign;
        unsigned char sizeField[4];
        WriteLE32(sizeField, 0, newSize);
        // No pad byte even for an odd size: the parser takes the chunk's end
        // for the file's end.
        unsigned char riffSize[4];
        const long long newFileSize = dataStart + newSize;
        WriteLE32(riffSize, 0, static_cast<std::uint32_t>(newFileSize - 8));
        if (file.Write(blockStart, block.data(), block.size())) {
            file.Write(dataStart - 4, sizeField, 4);
            file.Write(4, riffSize, 4);
            if (newFileSize < size) {
                file.Truncate(newFileSize);
            }
        }
        file.Flush();
        return WavCheck::Ok;
    }
    if ((dataSize & 1) != 0 && hasPad) {
        unsigned char riffSize[4];
        WriteLE32(riffSize, 0, static_cast<std::uint32_t>(size - 1 - 8));
        file.Write(4, riffSize, 4);
        file.Truncate(size - 1);
    }
    return WavCheck::Ok;
}

}  // namespace jibeloom
