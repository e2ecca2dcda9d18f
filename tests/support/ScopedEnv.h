#pragma once
// Sets (or, with nullptr, removes) an environment variable for one test and
// puts the old value back afterwards.

#include <stdlib.h>

#include <optional>
#include <string>

namespace jibeloom::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = getenv(name)) {
            m_old = old;
        }
        Set(name, value);
    }
    ~ScopedEnv() { Set(m_name.c_str(), m_old ? m_old->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        // An empty value removes the variable; _putenv_s also updates the
        // process environment that the Windows API (GetTempPath) reads.
        _putenv_s(name, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
#endif
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace jibeloom::test
