#include "terminal/terminal_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "terminal/terminfo.h"

namespace tc {

namespace {

[[noreturn]] void lostTerminal() {
    // The window is gone without a hangup signal: end as if it had come.
    raise(SIGHUP);
    std::_Exit(128 + SIGHUP);
}

}  // namespace

void TerminalInput::learnKeySequences() {
    struct Named {
        const char* cap;
        Key key;
    };
    static const Named kNamed[] = {
        {"kcuu1", Key::extended(scan::kUp)},       {"kcud1", Key::extended(scan::kDown)},
        {"kcub1", Key::extended(scan::kLeft)},     {"kcuf1", Key::extended(scan::kRight)},
        {"khome", Key::extended(scan::kHome)},     {"kend", Key::extended(scan::kEnd)},
        {"kich1", Key::extended(scan::kIns)},      {"kdch1", Key::extended(scan::kDel)},
        {"kpp", Key::extended(scan::kPgUp)},       {"knp", Key::extended(scan::kPgDn)},
        {"kf1", Key::extended(scan::kF1)},         {"kf2", Key::extended(scan::kF2)},
        {"kf3", Key::extended(scan::kF3)},         {"kf4", Key::extended(scan::kF4)},
        {"kf5", Key::extended(scan::kF5)},         {"kf6", Key::extended(scan::kF6)},
        {"kf7", Key::extended(scan::kF7)},         {"kf8", Key::extended(scan::kF8)},
        {"kf9", Key::extended(scan::kF9)},         {"kf10", Key::extended(scan::kF10)},
        {"kf11", Key::extended(scan::kF11)},       {"kf12", Key::extended(scan::kF12)},
        {"kLFT5", Key::extended(scan::kCtrlLeft)}, {"kRIT5", Key::extended(scan::kCtrlRight)},
        {"kHOM5", Key::extended(scan::kCtrlHome)}, {"kEND5", Key::extended(scan::kCtrlEnd)},
        {"kPRV5", Key::extended(scan::kCtrlPgUp)}, {"kNXT5", Key::extended(scan::kCtrlPgDn)},
    };
    for (const Named& n : kNamed) {
        std::string s = capability(n.cap);
        if (!s.empty()) decoder_.addSequence(std::move(s), n.key);
    }
}

void TerminalInput::read() {
    char buf[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL) && !(p.revents & POLLIN)) lostTerminal();
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) lostTerminal();
        feed(std::string_view{buf, static_cast<std::size_t>(n)});
        if (n < static_cast<ssize_t>(sizeof buf)) break;
    }
}

void TerminalInput::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    const bool wasHolding = decoder_.holding();
    decoder_.feed(bytes);
    decoder_.take(keys_, false);
    if (decoder_.holding() && !wasHolding) heldSince_ = Clock::now();
}

void TerminalInput::settleEscape() {
    if (decoder_.holding() && Clock::now() - heldSince_ >= kEscapeWait) {
        decoder_.take(keys_, true);
    }
}

std::optional<Key> TerminalInput::take() {
    if (keys_.empty()) return std::nullopt;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
}

bool TerminalInput::takePause() {
    if (!pauseFirst()) return false;
    keys_.pop_front();
    return true;
}

void TerminalInput::discard() {
    read();
    decoder_.take(keys_, true);
    keys_.clear();
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::escapeDeadline() const {
    if (!decoder_.holding()) return std::nullopt;
    return heldSince_ + kEscapeWait;
}

}  // namespace tc
