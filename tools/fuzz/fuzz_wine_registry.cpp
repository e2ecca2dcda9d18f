// Feeds arbitrary bytes to the Wine registry reader as a system.reg file:
// whatever the bytes, it must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/WineRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    static const std::vector<std::string> keys = {
        "Software\\Wow6432Node\\Quorlane Productions\\Vantelle\\1.0",
        "Software\\Quorlane Productions\\Vantelle\\1.0",
    };
    const auto values = jibeloom::ReadWineRegistryStrings(in, keys, "WorkingDirectory");
    return values.size() == keys.size() ? 0 : -1;
}
