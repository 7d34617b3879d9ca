#include "terminal/terminal_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <string>

#include "console/pc_keyboard.h"
#include "terminal/terminfo.h"
#include "terminal/tty_guard.h"

namespace tc {

namespace {

[[noreturn]] void lostTerminal() {
    // The window is gone without a hangup signal: end as if it had come.
    ttyguard::endLostTerminal();
}

}  // namespace

void TerminalInput::learnKeySequences() {
    // The terminal description's names for the keys; their codes are the keyboard's.
    struct Named {
        const char* cap;
        PcKey key;
        Modifier modifier = Modifier::None;
    };
    static const Named kNamed[] = {
        {"kcuu1", PcKey::Up},
        {"kcud1", PcKey::Down},
        {"kcub1", PcKey::Left},
        {"kcuf1", PcKey::Right},
        {"khome", PcKey::Home},
        {"kend", PcKey::End},
        {"kich1", PcKey::Ins},
        {"kdch1", PcKey::Del},
        {"kpp", PcKey::PgUp},
        {"knp", PcKey::PgDn},
        {"kf1", PcKey::F1},
        {"kf2", PcKey::F2},
        {"kf3", PcKey::F3},
        {"kf4", PcKey::F4},
        {"kf5", PcKey::F5},
        {"kf6", PcKey::F6},
        {"kf7", PcKey::F7},
        {"kf8", PcKey::F8},
        {"kf9", PcKey::F9},
        {"kf10", PcKey::F10},
        {"kf11", PcKey::F11},
        {"kf12", PcKey::F12},
        {"kLFT5", PcKey::Left, Modifier::Ctrl},
        {"kRIT5", PcKey::Right, Modifier::Ctrl},
        {"kHOM5", PcKey::Home, Modifier::Ctrl},
        {"kEND5", PcKey::End, Modifier::Ctrl},
        {"kPRV5", PcKey::PgUp, Modifier::Ctrl},
        {"kNXT5", PcKey::PgDn, Modifier::Ctrl},
    };
    for (const Named& n : kNamed) {
        std::string s = capability(n.cap);
        if (!s.empty()) tokenizer_.addSequence(std::move(s), pcKey(n.key, n.modifier));
    }
}

void TerminalInput::learnCharacters() {
    // A terminal in a locale of one byte a character sends é as that one byte; in
    // UTF-8 (and in the C locale, which defines no byte from 128 up) they are UTF-8.
    if (MB_CUR_MAX != 1) return;
    std::array<char32_t, 128> upper{};
    bool any = false;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::wint_t w = std::btowc(b);
        if (w == WEOF) continue;
        upper[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(w);
        any = true;
    }
    if (any) tokenizer_.useSingleByteCharacters(upper);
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
    tokenizer_.feed(bytes, Clock::now());
    typeDecoded(false);
}

void TerminalInput::settleEscape() {
    if (tokenizer_.waitOver(Clock::now())) typeDecoded(true);
}

void TerminalInput::awaitAnswers(bool sizes) {
    tokenizer_.awaitAnswers(Clock::now(), sizes);
}

std::vector<TerminalAnswer> TerminalInput::takeAnswers() {
    std::vector<TerminalAnswer> out;
    out.swap(answers_);
    return out;
}

void TerminalInput::typeDecoded(bool flush) {
    std::deque<Key> decoded;
    tokenizer_.take(decoded, answers_, flush);
    for (const Key& k : decoded) keys_.type(k);
}

void TerminalInput::discard() {
    read();
    // A held-back Escape goes too; an answer begun keeps waiting for its rest.
    const auto end = tokenizer_.deadline();
    typeDecoded(!(end && *end - Clock::now() > InputTokenizer::kEscapeWait));
    keys_.discard();
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::escapeDeadline() const {
    return tokenizer_.deadline();
}

}  // namespace tc
