#pragma once
// The time and the pauses of a save that waits for another program (the
// game, as it exits) to finish writing the file. The window pauses so that
// it keeps drawing itself; tests pass time without waiting.

#include <chrono>
#include <filesystem>

namespace jibeloom {

class IFileClock {
public:
    virtual ~IFileClock() = default;
    // Now, on the clock that files' modification times are given by.
    virtual std::filesystem::file_time_type Now() const = 0;
    // Lets `span` pass before the file is read again.
    virtual void Pause(std::chrono::milliseconds span) = 0;
};

// The system's clock; Pause sleeps.
class CSystemFileClock : public IFileClock {
public:
    std::filesystem::file_time_type Now() const override;
    void Pause(std::chrono::milliseconds span) override;

    // One for every user that is given none.
    static CSystemFileClock& Instance();
};

}  // namespace jibeloom
