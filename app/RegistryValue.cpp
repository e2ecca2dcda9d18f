#include "app/RegistryValue.h"

#include <QString>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace jibeloom {

namespace {

std::wstring Wide(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdWString();
}

// A value of the registry as stored: its type and its bytes.
struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Nothing when the key or the value is not there.
std::optional<StoredValue> ReadStoredValue(const std::wstring& key, const std::wstring& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<StoredValue> value;
    // Values of any length: ask for the size, then read; again if it grew.
    for (int attempt = 0; attempt < 4 && !value; ++attempt) {
        StoredValue read;
        DWORD bytes = 0;
        if (RegQueryValueExW(handle, name.c_str(), nullptr, &read.type, nullptr, &bytes) !=
            ERROR_SUCCESS) {
            break;
        }
        read.data.resize(bytes);
        const LSTATUS rc =
            RegQueryValueExW(handle, name.c_str(), nullptr, &read.type, read.data.data(), &bytes);
        if (rc == ERROR_SUCCESS) {
            read.data.resize(bytes);
            value = std::move(read);
        } else if (rc != ERROR_MORE_DATA) {
            break;
        }
    }
    RegCloseKey(handle);
    return value;
}

// The text of a REG_SZ or REG_EXPAND_SZ value, up to its terminator.
std::wstring StoredText(const StoredValue& value) {
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// The %NAME% references of a REG_EXPAND_SZ value, replaced from the
// environment; a reference to no variable stays as written, as Windows leaves it.
std::wstring ExpandEnvironment(const std::wstring& text) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        if (size == 0) {
            break;
        }
        std::wstring expanded(size, L'\0');
        const DWORD used = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
        if (used == 0) {
            break;
        }
        if (used <= size) {  // a variable may have grown between the calls
            expanded.resize(used - 1);
            return expanded;
        }
    }
    return text;
}

std::string RegistryTypeName(DWORD type) {
    switch (type) {
        case REG_NONE:
            return "REG_NONE";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_DWORD:
            return "REG_DWORD";
        case REG_DWORD_BIG_ENDIAN:
            return "REG_DWORD_BIG_ENDIAN";
        case REG_QWORD:
            return "REG_QWORD";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        case REG_LINK:
            return "REG_LINK";
        default:
            return std::to_string(type);
    }
}

}  // namespace

std::optional<CRegistryValue> ReadUserRegistryValue(const std::string& key,
                                                    const std::string& name) {
    const std::optional<StoredValue> stored = ReadStoredValue(Wide(key), Wide(name));
    if (!stored) {
        return std::nullopt;
    }
    CRegistryValue value;
    switch (stored->type) {
        case REG_SZ:
            value.kind = CRegistryValue::Kind::Text;
            value.text = QString::fromStdWString(StoredText(*stored)).toStdString();
            break;
        case REG_EXPAND_SZ:
            value.kind = CRegistryValue::Kind::ExpandableText;
            value.text =
                QString::fromStdWString(ExpandEnvironment(StoredText(*stored))).toStdString();
            break;
        default:
            value.typeName = RegistryTypeName(stored->type);
            break;
    }
    return value;
}

}  // namespace jibeloom
