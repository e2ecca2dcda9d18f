#pragma once
// A value of the per-user setting as the Windows registry holds it, read with
// the registry's own calls: QSettings takes a value of any type for text, and
// gives an expandable one unexpanded. Windows only.

#include <optional>
#include <string>

namespace jibeloom {

struct CRegistryValue {
    enum class Kind {
        Text,            // REG_SZ
        ExpandableText,  // REG_EXPAND_SZ
        Other,           // any other type: not text of ours
    };
    Kind kind = Kind::Other;
    // Text, in UTF-8 (ExpandableText: its %NAME% references replaced from the environment).
    std::string text;
    // The type's name, for Other ("REG_BINARY"; an unknown type by its number).
    std::string typeName;
};

// The value `name` of the key `key` below HKEY_CURRENT_USER (both UTF-8);
// nothing when the key or the value is not there.
std::optional<CRegistryValue> ReadUserRegistryValue(const std::string& key,
                                                    const std::string& name);

}  // namespace jibeloom
