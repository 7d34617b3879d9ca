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

    // When a pause that begins now starts its first step. Steps follow one another at
    // a fixed pace: a pause of n steps lasts n ms, however long the drawing between
    // them took, unless the program stopped pausing for a while.
    Clock::time_point start();
    // Steps made since start(): the next pause follows on after them.
    void made(int steps) { nextStep_ += steps * kStep; }
    // The steps since start() that have ended by now, and the one under way: from 1
    // up to most.
    int stepsEnded(int most) const;

private:
    Clock::time_point nextStep_{};
};

// Sleeps until ttyFd or wakeFd is readable, or the deadline (none: no deadline).
void sleepUntil(int ttyFd, int wakeFd,
                std::optional<std::chrono::steady_clock::time_point> deadline);

}  // namespace tc
