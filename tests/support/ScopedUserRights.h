#pragma once
// Makes permission bits bind this thread as they bind an ordinary user, also
// when the tests run as root: while it lives, the thread sets aside the
// capabilities by which root passes over them (it keeps them in reserve and
// takes them up again at the end). The files a test makes stay root's, so
// a file of mode 0644 is still its own to write, and a folder of mode 0555
// refuses new files.

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace jibeloom::test {

class ScopedUserRights {
public:
    ScopedUserRights() {
#ifdef __linux__
        if (geteuid() != 0) {
            m_bBinding = true;  // they bind already
            return;
        }
        if (syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_bDropped = syscall(SYS_capset, &m_header, reduced) == 0;
        m_bBinding = m_bDropped;
#endif
    }
    ~ScopedUserRights() {
#ifdef __linux__
        if (m_bDropped) {
            syscall(SYS_capset, &m_header, m_saved);
        }
#endif
    }
    ScopedUserRights(const ScopedUserRights&) = delete;
    ScopedUserRights& operator=(const ScopedUserRights&) = delete;

    // False where permission bits cannot be made to bind: on Windows, or
    // where the capabilities cannot be set aside.
    bool Binding() const {
        return m_bBinding;
    }

    static constexpr const char* kNotBinding =
        "permission bits cannot be made to bind here (Windows, or root's capabilities "
        "cannot be set aside)";

private:
    bool m_bBinding = false;
#ifdef __linux__
    bool m_bDropped = false;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
#endif
};

}  // namespace jibeloom::test
