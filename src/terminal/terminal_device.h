// The console shown in a real terminal through ncursesw, and the keys read from it.
// The terminal is taken over when the device is opened and given back exactly as it
// was (modes, cursor, colours, the screen the user had) when it is closed, and also
// when the program is ended by a signal.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/device.h"
#include "terminal/frame.h"
#include "terminal/key_decoder.h"

namespace tc {

// No terminal that can show the program: what is missing, in one line.
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalDevice : public Device {
public:
    // Takes over the terminal on standard input and output; throws TerminalUnavailable.
    TerminalDevice();
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Gives the terminal back; the destructor does it too.
    void close();

    void present(const Screen& screen) override;
    std::optional<Key> pollKey(const Screen& screen) override;
    Key waitKey(const Screen& screen, WaitKind kind) override;
    void pauseStep(const Screen& screen) override;
    bool breakPending() override;
    void discardTypedKeys() override;
    void beep() override;
    TimeOfDay timeOfDay() override;

private:
    using Clock = std::chrono::steady_clock;
    enum class Colours { None, Ansi8, Ansi16, Xterm256 };

    void setUpColours();
    void learnKeySequences();
    std::string restoreString() const;
    void draw(const Screen& screen, bool force);
    void writeCell(int y, int x, const TermCell& cell);
    void showCursor(const TermCursor& cursor);
    // Reads what the terminal has sent, without waiting, into the key queue.
    void readInput();
    // Takes a held-back Escape as the Escape key once its wait is over.
    void settleEscape();
    // A resize redraws at once; a Break is kept for whoever asks.
    void handleSignals(const Screen& screen);
    // Sleeps until input, a signal or the deadline (none: no deadline).
    void sleepUntil(std::optional<Clock::time_point> deadline);
    void lostTerminal();

    void* session_ = nullptr;  // ncurses' SCREEN
    bool open_ = false;
    Colours colours_ = Colours::None;
    int colourPairs_ = 0;
    std::string cursorStyle_;  // the terminal's "set cursor style" string, if any
    std::string cursorReset_;
    int cursorStyleShown_ = -1;
    int cursorVisibility_ = -1;

    KeyDecoder decoder_;
    std::deque<Key> keys_;
    Clock::time_point heldSince_{};
    bool breakNoted_ = false;

    Screen last_;
    bool drawnOnce_ = false;
    TerminalFrame shown_;
    Clock::time_point nextStep_{};
};

}  // namespace tc
