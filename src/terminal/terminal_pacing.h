// The pacing room of the terminal front-end: the steady pace of counted pauses, and
// the one way the front-end waits, asleep until input, a signal or a deadline.
#pragma once

#include <chrono>
#include <optional>

namespace tc {

class PausePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kStep = std::chrono::milliseconds(1);

    // When the next step of a counted pause ends. Steps follow one another at a fixed
    // pace: a pause of n steps lasts n ms, however long the drawing between them took,
    // unless the program stopped pausing for a while.
    Clock::time_point nextStepEnd();

private:
    Clock::time_point nextStep_{};
};

// Sleeps until ttyFd or wakeFd is readable, or the deadline (none: no deadline).
void sleepUntil(int ttyFd, int wakeFd,
                std::optional<std::chrono::steady_clock::time_point> deadline);

}  // namespace tc
