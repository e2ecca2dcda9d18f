#include "app/RunningMark.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <string>
#include <utility>
#endif

namespace jibeloom {

#ifdef _WIN32

RunningMarkScope MarkRunning(const char* name) {
    // Everyone may wait on the mark: an installer run by another user, or as
    // administrator, sees this copy too.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor, nullptr)) {
        descriptor = nullptr;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    std::wstring wide;
    for (const char* c = name; *c != '\0'; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    RunningMarkScope scope = RunningMarkScope::None;
    for (const auto& [prefix, where] : {std::pair{L"Global\\", RunningMarkScope::AllSessions},
                                        std::pair{L"Local\\", RunningMarkScope::ThisSession}}) {
        // Only SYNCHRONIZE, so that the mark of a copy another user made opens too.
        const HANDLE mark = CreateMutexExW(descriptor != nullptr ? &attributes : nullptr,
                                           (prefix + wide).c_str(), 0, SYNCHRONIZE);
        if (mark != nullptr) {
            // Never closed: the system closes it when the process ends, however it ends.
            scope = where;
            break;
        }
    }
    LocalFree(descriptor);
    return scope;
}

#else

RunningMarkScope MarkRunning(const char*) {
    return RunningMarkScope::None;
}

#endif

}  // namespace jibeloom
