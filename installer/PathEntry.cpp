// jibeloom-path: adds a folder to the PATH of the current user or of every
// user, or removes it again, for the installer and its uninstaller.
//
//   jibeloom-path add|remove CurrentUser|AllUsers <folder>
//
// Exit status: 0 changed, 1 nothing to change (already there, or not there),
// 2 failed. The installer's own strings end at 1,024 characters, and a PATH
// is often longer: read, changed and written here, the rest of it stays
// exactly as it was. A windows-subsystem program, so that no console flashes
// up while the installer runs it.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace jibeloom {
namespace {

constexpr int kChanged = 0;
constexpr int kUnchanged = 1;
constexpr int kFailed = 2;

constexpr const wchar_t* kUserKey = L"Environment";
constexpr const wchar_t* kMachineKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// "C:\Program Files\Jibeloom" and "c:\program files\jibeloom\" name the
// same folder.
bool SameFolder(std::wstring_view entry, std::wstring_view folder) {
    while (!entry.empty() && entry.back() == L'\\') {
        entry.remove_suffix(1);
    }
    while (!folder.empty() && folder.back() == L'\\') {
        folder.remove_suffix(1);
    }
    return !entry.empty() &&
           CompareStringOrdinal(entry.data(), static_cast<int>(entry.size()), folder.data(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// The value's text and type; a missing value is an empty REG_EXPAND_SZ.
bool ReadPath(HKEY key, std::wstring& path, DWORD& type) {
    type = REG_EXPAND_SZ;
    path.clear();
    for (;;) {
        DWORD bytes = 0;
        LSTATUS status = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &bytes);
        if (status == ERROR_FILE_NOT_FOUND) {
            type = REG_EXPAND_SZ;
            return true;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return false;
        }
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, L"Path", nullptr, &type,
                                  reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (status == ERROR_MORE_DATA) {
            continue;  // grown in between
        }
        if (status != ERROR_SUCCESS) {
            return false;
        }
        path.assign(buffer.data(), got / sizeof(wchar_t));
        while (!path.empty() && path.back() == L'\0') {
            path.pop_back();
        }
        return true;
    }
}

// Appended as ";folder" (even after a trailing ";"), so that taking it out
// again gives back the very same text.
bool Add(std::wstring& path, const std::wstring& folder) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L';', start);
        if (end == std::wstring::npos) {
            end = path.size();
        }
        if (SameFolder(std::wstring_view(path).substr(start, end - start), folder)) {
            return false;
        }
        start = end + 1;
    }
    if (!path.empty()) {
        path += L';';
    }
    path += folder;
    return true;
}

// Every entry naming the folder goes with the separator before it (after
// it, for the first entry).
bool Remove(std::wstring& path, const std::wstring& folder) {
    bool removed = false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L';', start);
        if (end == std::wstring::npos) {
            end = path.size();
        }
        if (SameFolder(std::wstring_view(path).substr(start, end - start), folder)) {
            removed = true;
            if (start > 0) {
                path.erase(start - 1, end - start + 1);
                start -= 1;
            } else {
                path.erase(0, end < path.size() ? end + 1 : end);
            }
            continue;
        }
        start = end + 1;
    }
    return removed;
}

int Run(int argc, wchar_t** argv) {
    if (argc != 4) {
        return kFailed;
    }
    const std::wstring action = argv[1];
    const std::wstring scope = argv[2];
    const std::wstring folder = argv[3];
    if ((action != L"add" && action != L"remove") ||
        (scope != L"CurrentUser" && scope != L"AllUsers") || folder.empty()) {
        return kFailed;
    }
    const bool everyone = scope == L"AllUsers";
    HKEY key = nullptr;
    if (RegCreateKeyExW(everyone ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                        everyone ? kMachineKey : kUserKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return kFailed;
    }
    std::wstring path;
    DWORD type = REG_EXPAND_SZ;
    int result = kFailed;
    if (ReadPath(key, path, type)) {
        const bool changed = action == L"add" ? Add(path, folder) : Remove(path, folder);
        if (!changed) {
            result = kUnchanged;
        } else if (!everyone && path.empty()) {
            // A user's PATH that held only our folder goes whole, as it was
            // before the install (an empty value is no one's), not left empty.
            if (RegDeleteValueW(key, L"Path") == ERROR_SUCCESS) {
                result = kChanged;
            }
        } else if (RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(path.c_str()),
                                  static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) ==
                   ERROR_SUCCESS) {
            result = kChanged;
        }
    }
    RegCloseKey(key);
    if (result == kChanged) {
        // Explorer, and what it starts from now on, takes the new PATH.
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                            reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 5000,
                            nullptr);
    }
    return result;
}

}  // namespace
}  // namespace jibeloom

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        return 2;
    }
    const int result = jibeloom::Run(argc, argv);
    LocalFree(argv);
    return result;
}
