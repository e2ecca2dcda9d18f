#include "voice/WavMend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <span>
#include <vector>

#include "base/ByteOrder.h"
#include "voice/WavHeader.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jibeloom {

namespace {

// A run of loud codes grows an MS ADPCM decoder's delta without bound; it
// stops where the largest adaptation times it still fits an int.
constexpr std::int64_t kMaxMsAdpcmDelta = std::numeric_limits<int>::max() / 768;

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

// Completes a mono MS ADPCM block cut short: decodes what is there, then
// chooses for every missing sample the code that brings the signal closest
// to silence, so the completed tail fades out instead of extrapolating.
void CompleteMsAdpcmBlock(const WavHeader& f, std::vector<unsigned char>& block, std::size_t have) {
    static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                       768, 614, 512, 409, 307, 230, 230, 230};
    if (f.channels != 1 || have < 7 || block[0] >= f.coefficients.size()) {
        return;  // the zero bytes already there decode as they may
    }
    const std::int64_t c1 = f.coefficients[block[0]][0];
    const std::int64_t c2 = f.coefficients[block[0]][1];
    // In 64 bits throughout: a damaged block's codes may drive the delta up
    // to its bound, and the prediction of two full-scale samples alone
    // exceeds an int.
    std::int64_t delta = ReadLE16Signed(block, 1);
    std::int64_t s1 = ReadLE16Signed(block, 3);
    std::int64_t s2 = ReadLE16Signed(block, 5);
    auto step = [&](int code) {
        const std::int64_t predicted = (s1 * c1 + s2 * c2) / 256;
        const int signedCode = code >= 8 ? code - 16 : code;
        return std::clamp<std::int64_t>(predicted + signedCode * delta, -32768, 32767);
    };
    auto advance = [&](int code, std::int64_t sample) {
        s2 = s1;
        s1 = sample;
        delta = std::clamp<std::int64_t>(kAdapt[code] * delta / 256, 16, kMaxMsAdpcmDelta);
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

WavMendResult CheckAndMendWav(const std::string& path) {
    File file(path);
    if (!file.IsOpen()) {
        return {WavCheck::Unreadable};
    }
    const long long size = file.Size();
    if (size < 0) {
        return {WavCheck::Unreadable};
    }
    const WavHeaderResult read = ReadWavHeader(
        static_cast<std::uint64_t>(size), [&file](std::uint64_t at, void* out, std::size_t n) {
            return file.Read(static_cast<long long>(at), out, n);
        });
    switch (read.status) {
        case WavRead::Ok:
            break;
        case WavRead::Unreadable:
            return {WavCheck::Unreadable};
        case WavRead::NotWave:
            return {WavCheck::NotWave};
        case WavRead::Damaged:
            return {WavCheck::Damaged, read.damaged};
    }
    const WavHeader& format = read.header;
    const WavMendResult ok{WavCheck::Ok, WavField::Format, format.tag};
    // Only a data chunk that ends the file is mended: what follows it is
    // read by the parser correctly.
    if (!format.dataStart) {
        return ok;
    }
    const auto dataStart = static_cast<long long>(*format.dataStart);
    const std::uint32_t dataSize = format.dataSize;
    if (dataStart + dataSize < size - 1 || dataStart + dataSize > size) {
        return ok;
    }
    const bool hasPad = dataStart + dataSize == size - 1;

    const bool adpcm = format.tag == kWavTagMsAdpcm || format.tag == kWavTagImaAdpcm;
    if (adpcm && dataSize % format.blockAlign != 0) {
        const std::size_t have = dataSize % format.blockAlign;
        std::vector<unsigned char> block(format.blockAlign, 0);
        const long long blockStart = dataStart + dataSize - static_cast<long long>(have);
        if (!file.Read(blockStart, block.data(), have)) {
            return ok;
        }
        if (format.tag == kWavTagMsAdpcm) {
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
        return ok;
    }
    if ((dataSize & 1) != 0 && hasPad) {
        unsigned char riffSize[4];
        WriteLE32(riffSize, 0, static_cast<std::uint32_t>(size - 1 - 8));
        file.Write(4, riffSize, 4);
        file.Truncate(size - 1);
    }
    return ok;
}

}  // namespace jibeloom
