// The console's only door to the outside world: what a PC's hardware would give it.
// A terminal front-end and a headless, scripted device implement it.
#pragma once

#include <optional>

#include "console/keys.h"
#include "console/screen.h"

namespace tc {

// What the program is doing while it waits, for devices that care (snapshots, cursor).
enum class WaitKind { KeyPoll, LineEntry, AnyKey };

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

class Device {
public:
    virtual ~Device() = default;
    // Show the model as it is now.
    virtual void present(const Screen& screen) = 0;
    // The oldest typed key, if any; never waits.
    virtual std::optional<Key> pollKey(const Screen& screen) = 0;
    // The oldest typed key, waiting for one without burning the CPU.
    virtual Key waitKey(const Screen& screen, WaitKind kind) = 0;
    // One step of a counted pause.
    virtual void pauseStep(const Screen& screen) = 0;
    // Up to `steps` steps (at least one) of a counted pause over an unchanged screen;
    // returns how many were made, from 1 to steps. A device that sleeps through a
    // stretch stops early once a Ctrl-Break or the Pause key is pending, so that the
    // console notices it at the next step as it would between single steps. The
    // default makes one step.
    virtual int pauseSteps(const Screen& screen, int steps) {
        (void)steps;
        pauseStep(screen);
        return 1;
    }
    // Ctrl-Break noticed since last asked (asking clears it).
    virtual bool breakPending() = 0;
    // The Pause key pressed since last asked (asking clears it). A device whose Pause
    // arrives as an ordinary key from waitKey/pollKey need not override this.
    virtual bool pausePending() { return false; }
    // Forget every key typed so far.
    virtual void discardTypedKeys() = 0;
    virtual void beep() = 0;
    virtual TimeOfDay timeOfDay() = 0;
};

}  // namespace tc
