// Feeds arbitrary bytes to the Wine registry reader as a system.reg file.
// Whatever the bytes, it must neither crash nor read out of bounds, every
// value it gives is UTF-8 without a NUL, and no damage can spoil an intact
// game key that follows it: that key's values must be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/WineRegistry.h"

namespace {

const std::vector<std::string> kKeys = {
    "Software\\Wow6432Node\\Quorlane Productions\\Vantelle\\1.0",
    "Software\\Quorlane Productions\\Vantelle\\1.0",
};

// An intact file tail that sets both keys.
const std::string kIntactTail =
    "\n[Software\\\\Wow6432Node\\\\Quorlane Productions\\\\Vantelle\\\\1.0] 1\n"
    "\"WorkingDirectory\"=\"C:\\\\Games\\\\V32\"\n"
    "[Software\\\\Quorlane Productions\\\\Vantelle\\\\1.0] 1\n"
    "\"WorkingDirectory\"=\"C:\\\\Games\\\\V\"\n";

// libFuzzer only reports a crash, so a broken invariant must end the process.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant violated: %s\n", what);
        std::abort();
    }
}

bool IsUtf8WithoutNul(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (b == 0) {
            return false;
        } else if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07u;
        } else {
            return false;
        }
        if (i + extra >= s.size() && extra > 0) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0u) != 0x80u) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::vector<std::optional<std::string>> Read(const std::string& text) {
    std::istringstream in(text);
    return jibeloom::ReadWineRegistryStrings(in, kKeys, "WorkingDirectory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = Read(text);
    Check(values.size() == kKeys.size(), "not one result per key");
    for (const auto& value : values) {
        Check(!value || IsUtf8WithoutNul(*value), "a value is not UTF-8 without NUL");
    }
    const auto repaired = Read(text + kIntactTail);
    Check(repaired.size() == kKeys.size() && repaired[0] == "C:\\Games\\V32" &&
              repaired[1] == "C:\\Games\\V",
          "damage spoiled an intact key after it");
    return 0;
}
