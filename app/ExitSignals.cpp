/*
 * On POSIX systems, turns a signal into ordinary event-loop work: the handler writes the signal
 * number to a pipe, and a notifier on the read end runs the stored clean-up and leaves through
 * _exit, skipping static destructors. The write end is a global because a signal handler receives
 * no object, so one instance at a time can own it. On Windows the class does nothing.
 */
#include "app/ExitSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>

#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace jibeloom {

#ifdef _WIN32

struct CExitSignals::Impl {};

CExitSignals::CExitSignals() = default;
CExitSignals::~CExitSignals() = default;
void CExitSignals::SetCleanUp(std::function<void()>) {}

#else

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_writeEnd = -1;

// Only async-signal-safe calls here: one byte into the pipe, naming the signal.
extern "C" void OnExitSignal(int signo) {
    // write may change errno, which the interrupted code might be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    (void)!::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

struct CExitSignals::Impl {
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void()> cleanUp;
};

CExitSignals::CExitSignals() : m_pImpl(std::make_unique<Impl>()) {
    // Non-blocking, so a full pipe makes the handler's write fail instead of hanging the
    // interrupted thread.
    if (::pipe2(m_pImpl->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals keep their default action: the end, without clean-up
    }
    g_writeEnd = m_pImpl->pipe[1];
    m_pImpl->notifier =
        std::make_unique<QSocketNotifier>(m_pImpl->pipe[0], QSocketNotifier::Read);
    QObject::connect(m_pImpl->notifier.get(), &QSocketNotifier::activated, [impl = m_pImpl.get()] {
        // SIGTERM, for example, arrives as 15 and gives exit status 143.
        unsigned char signo = 0;
        if (::read(impl->pipe[0], &signo, 1) != 1) {
            return;
        }
        if (impl->cleanUp) {
            impl->cleanUp();
        }
        // At once: no event loop runs on, no dialog that is open returns into
        // code that might save.
        ::_exit(128 + signo);
    });
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : kSignals) {
        ::sigaction(signo, &action, nullptr);
    }
}

CExitSignals::~CExitSignals() {
    if (m_pImpl->pipe[0] < 0) {
        return;
    }
    // Default actions return before the pipe closes, so no later signal makes the handler write to
    // a closed or reused descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signo : kSignals) {
        ::sigaction(signo, &action, nullptr);
    }
    m_pImpl->notifier.reset();
    g_writeEnd = -1;
    ::close(m_pImpl->pipe[0]);
    ::close(m_pImpl->pipe[1]);
}

void CExitSignals::SetCleanUp(std::function<void()> cleanUp) {
    m_pImpl->cleanUp = std::move(cleanUp);
}

#endif

}  // namespace jibeloom
