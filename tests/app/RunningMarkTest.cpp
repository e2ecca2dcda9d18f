// The mark of a running Jibeloom, as the installer and uninstaller look for
// it: a named mutex that every user may open to wait on. Each test uses a name
// of its own, apart from the marks of programs that other tests run.
#include "app/RunningMark.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <random>
#include <string>

namespace jibeloom {
namespace {

std::string UniqueName() {
    std::random_device random;
    return "Jibeloom-Test-" + std::to_string(random());
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// A handle to the mutex of that full name, opened as the installer opens it.
bool Opens(const std::wstring& fullName) {
    const HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, fullName.c_str());
    if (handle == nullptr) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

TEST(RunningMark, IsAGlobalMutexThatEveryoneMayWaitOn) {
    const std::string name = UniqueName();
    EXPECT_FALSE(Opens(L"Global\\" + Wide(name)));
    ASSERT_EQ(MarkRunning(name.c_str()), RunningMarkScope::AllSessions);
    EXPECT_TRUE(Opens(L"Global\\" + Wide(name)));
    // A second copy shares it.
    EXPECT_EQ(MarkRunning(name.c_str()), RunningMarkScope::AllSessions);

    // Its access list lets everyone wait on it, and nobody do more.
    const HANDLE mark = OpenMutexW(READ_CONTROL, FALSE, (L"Global\\" + Wide(name)).c_str());
    ASSERT_NE(mark, nullptr);
    DWORD size = 0;
    GetKernelObjectSecurity(mark, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::string buffer(size, '\0');
    ASSERT_TRUE(
        GetKernelObjectSecurity(mark, DACL_SECURITY_INFORMATION, buffer.data(), size, &size));
    CloseHandle(mark);
    LPWSTR text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        buffer.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    const std::wstring dacl = text;
    LocalFree(text);
    EXPECT_EQ(dacl, L"D:(A;;0x100000;;;WD)");
}

TEST(RunningMark, FallsBackToTheSessionWhenTheGlobalNameIsTaken) {
    const std::string name = UniqueName();
    // Another kind of object under the global name: no mutex can be made or
    // opened there, as when the system refuses the global namespace.
    const HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, (L"Global\\" + Wide(name)).c_str());
    ASSERT_NE(squatter, nullptr);
    EXPECT_EQ(MarkRunning(name.c_str()), RunningMarkScope::ThisSession);
    EXPECT_TRUE(Opens(L"Local\\" + Wide(name)));
    CloseHandle(squatter);
}

}  // namespace
}  // namespace jibeloom
