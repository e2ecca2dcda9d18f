#pragma once
// SIGTERM, SIGINT and SIGHUP end the program at once: the signal is handed to
// the UI thread (a self-pipe watched by its event loop), the clean-up given
// here runs there, asking nothing and saving nothing, and the process exits
// with 128 + the signal's number. Nothing on other platforms.

#include <functional>
#include <memory>

namespace jibeloom {

class CExitSignals {
public:
    // Installs the handlers; needs the application object to exist.
    CExitSignals();
    ~CExitSignals();  // puts the default actions back
    CExitSignals(const CExitSignals&) = delete;
    CExitSignals& operator=(const CExitSignals&) = delete;

    // What to undo before the process ends; empty for nothing.
    void SetCleanUp(std::function<void()> cleanUp);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace jibeloom
