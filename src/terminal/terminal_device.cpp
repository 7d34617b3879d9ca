#include "terminal/terminal_device.h"

#include <unistd.h>

#include <ctime>

#include "terminal/terminal_probe.h"
#include "terminal/tty_guard.h"

namespace tc {

namespace {
// How long the terminal's answers to the questions at start are waited for.
constexpr auto kAnswerWait = std::chrono::milliseconds(200);
}  // namespace

TerminalDevice::TerminalDevice() : input_(STDIN_FILENO) {
    input_.learnKeySequences();
    // Asked with the terminal already in raw mode, so that no answer shows; keys
    // typed meanwhile are kept.
    std::string typed;
    output_.useGraphics(probeTerminal(input_.fd(), STDOUT_FILENO, kAnswerWait, typed));
    input_.feed(typed);
    ttyguard::install(input_.fd(), STDOUT_FILENO, output_.originalModes(), output_.restoreString());
}

TerminalDevice::~TerminalDevice() {
    close();
}

void TerminalDevice::close() {
    if (!output_.isOpen()) return;
    output_.close();
    ttyguard::uninstall();
}

void TerminalDevice::present(const Screen& screen) {
    handleSignals(screen);
    output_.draw(screen, false);
}

void TerminalDevice::handleSignals(const Screen& screen) {
    ttyguard::drainWake();
    if (ttyguard::takeBreak()) breakNoted_ = true;
    if (ttyguard::takeResize() && output_.isOpen()) {
        output_.resize();
        output_.draw(screen, true);
    }
}

void TerminalDevice::sleepUntil(std::optional<Clock::time_point> deadline) {
    if (const auto escapeEnd = input_.escapeDeadline()) {
        if (!deadline || *escapeEnd < *deadline) deadline = *escapeEnd;
    }
    tc::sleepUntil(input_.fd(), ttyguard::wakeFd(), deadline);
}

std::optional<Key> TerminalDevice::pollKey(const Screen& screen) {
    handleSignals(screen);
    if (breakNoted_) {
        breakNoted_ = false;
        return Key::breakKey();
    }
    input_.read();
    input_.settleEscape();
    return input_.take();
}

Key TerminalDevice::waitKey(const Screen& screen, WaitKind) {
    for (;;) {
        handleSignals(screen);
        if (breakNoted_) {
            breakNoted_ = false;
            return Key::breakKey();
        }
        input_.read();
        input_.settleEscape();
        if (const auto k = input_.take()) return *k;
        sleepUntil(std::nullopt);
    }
}

void TerminalDevice::pauseStep(const Screen& screen) {
    const auto end = pacer_.nextStepEnd();
    while (Clock::now() < end) {
        sleepUntil(end);
        handleSignals(screen);
        input_.read();
    }
    input_.settleEscape();
}

bool TerminalDevice::breakPending() {
    if (ttyguard::takeBreak()) breakNoted_ = true;
    const bool b = breakNoted_;
    breakNoted_ = false;
    return b;
}

void TerminalDevice::discardTypedKeys() {
    input_.discard();
}

void TerminalDevice::beep() {
    output_.beep();
}

TimeOfDay TerminalDevice::timeOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

}  // namespace tc
