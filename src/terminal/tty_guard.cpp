#include "terminal/tty_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace tc::ttyguard {

namespace {

// Signal handlers can reach only what lives here.
volatile sig_atomic_t gBreak = 0;
volatile sig_atomic_t gResize = 0;
volatile sig_atomic_t gRestored = 0;
volatile sig_atomic_t gResumed = 0;
int gWakeRead = -1, gWakeWrite = -1;
int gTtyIn = -1, gTtyOut = -1;
termios gOriginal{};
termios gProgram{};
bool gHaveProgram = false;
// The restore: at most the screen's 25 rows' widths go in it, whatever the window.
char gRestore[16384];
std::size_t gRestoreLength = 0;
// What takes the terminal over again after a stop.
char gResume[1024];
std::size_t gResumeLength = 0;
// The last words, in two buffers: the handler writes the one shown, never the one
// being filled.
std::string gWords[2];
volatile sig_atomic_t gWordsShown = 0;
volatile sig_atomic_t gWordsFd = -1;
// The handlers run on a stack of their own, so that a crash that used up the
// program's stack (a recursion without end) still gives the terminal back. More than
// any system's minimum, and the handler needs little.
alignas(16) char gSignalStack[64 * 1024];
stack_t gStackBefore{};
bool gOwnStack = false;
bool gStopTaken = false;

// Every signal whose default action ends the process, but SIGINT (Ctrl-Break) and
// SIGKILL, which no handler sees. The real-time signals are added at install time.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGXFSZ, SIGSYS,  SIGTRAP, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#if defined(SIGIO) && defined(__linux__)  // elsewhere its default is to ignore it
    SIGIO,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// Crashes: their handler runs whatever the parent left them set to.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The signals taken over and what they were set to before, to give back.
constexpr int kMaxSignals = 128;
int gTaken[kMaxSignals];
struct sigaction gBefore[kMaxSignals];
int gTakenCount = 0;

void wake() {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(gWakeWrite, &byte, 1);
    errno = saved;
}

void onBreak(int) {
    gBreak = 1;
    wake();
}

void onResize(int) {
    gResize = 1;
    wake();
}

// The bytes only while the terminal takes them, so a stalled terminal (a frozen
// window, a hung link) cannot keep the program from ending.
void writeWhileTaken(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        pollfd out{gTtyOut, POLLOUT, 0};
        if (poll(&out, 1, 100) <= 0 || !(out.revents & POLLOUT)) break;
        const ssize_t n = write(gTtyOut, bytes + done, length - done);
        if (n <= 0 && errno != EINTR && errno != EAGAIN) break;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
}

void writeLastWords() {
    const int fd = gWordsFd;
    const std::string& words = gWords[gWordsShown];
    gWordsFd = -1;  // once
    if (fd < 0 || words.empty()) return;
    struct stat before;
    if (fstat(fd, &before) != 0) return;
    std::size_t done = 0;
    while (done < words.size()) {
        const ssize_t n = write(fd, words.data() + done, words.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Half the words would be worse than none: the file as it was.
            [[maybe_unused]] const int cut = ftruncate(fd, before.st_size);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// The terminal given back and the last words written, once, at the program's end.
void giveBackAtEnd() {
    if (!gRestored) {
        gRestored = 1;
        // The modes first: they need no room in the terminal's buffer.
        tcsetattr(gTtyIn, TCSANOW, &gOriginal);
        writeWhileTaken(gRestore, gRestoreLength);
        writeLastWords();
    }
}

void onEnding(int sig) {
    giveBackAtEnd();
    // Dying of the signal itself gives the parent the true cause (status 128 + the
    // signal's number in a shell). The default is put back only here, not on entry
    // (SA_RESETHAND): the kernel resets it before it blocks the signal for the handler,
    // and the same signal sent again in between (a closed window brings more than one
    // SIGHUP) then ends the program before the handler has run.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace

void endLostTerminal() {
    // A hangup taken over ends the program through its handler, as a real one would.
    struct sigaction now;
    if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler == onEnding) {
        raise(SIGHUP);
    }
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    giveBackAtEnd();
    _exit(128 + SIGHUP);
}

namespace {

void handle(int sig, void (*handler)(int), int flags, bool blockAll = false) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    if (blockAll) {
        sigfillset(&sa.sa_mask);
    } else {
        sigemptyset(&sa.sa_mask);
    }
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

void onStop(int);

// Ctrl-Z or kill -TSTP: the terminal given back as at the end, the program stopped;
// continued, the terminal taken over again and the screen drawn anew (the wake-up
// pipe tells the program), double-width lines and all.
void onStop(int) {
    const int saved = errno;
    const bool ours = !gRestored;
    if (ours) {
        writeWhileTaken(gRestore, gRestoreLength);
        tcsetattr(gTtyIn, TCSADRAIN, &gOriginal);
    }
    handle(SIGTSTP, SIG_DFL, 0);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued.
    handle(SIGTSTP, onStop, SA_RESTART);
    if (ours && !gRestored) {
        if (gHaveProgram) tcsetattr(gTtyIn, TCSADRAIN, &gProgram);
        writeWhileTaken(gResume, gResumeLength);
        gResumed = 1;
        wake();
    }
    errno = saved;
}

bool isCrash(int sig) {
    return std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) !=
           std::end(kCrashSignals);
}

// Takes an ending signal over, unless the parent asked for it to be ignored (as nohup
// does for SIGHUP): then it stays ignored.
void takeOver(int sig) {
    if (gTakenCount == kMaxSignals) return;
    struct sigaction before;
    if (sigaction(sig, nullptr, &before) != 0) return;
    if (before.sa_handler == SIG_IGN && !isCrash(sig)) return;
    gTaken[gTakenCount] = sig;
    gBefore[gTakenCount] = before;
    ++gTakenCount;
    // Every other signal waits while the terminal is given back: a second ending
    // signal (logind sends TERM, then HUP) must not cut the restore short.
    handle(sig, onEnding, SA_NODEFER | SA_ONSTACK, true);
}

}  // namespace

bool install(int inFd, int outFd, const termios& original, const std::string& restore) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
    gTtyIn = inFd;
    gTtyOut = outFd;
    gOriginal = original;
    setRestore(restore);
    gRestored = 0;
    stack_t own{};
    own.ss_sp = gSignalStack;
    own.ss_size = sizeof gSignalStack;
    gOwnStack = sigaltstack(&own, &gStackBefore) == 0;
    handle(SIGINT, onBreak, SA_RESTART);
    handle(SIGWINCH, onResize, SA_RESTART);
    // A stop the parent asked to be ignored (a shell without job control) stays so.
    struct sigaction stop;
    gStopTaken = sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler != SIG_IGN;
    if (gStopTaken) handle(SIGTSTP, onStop, SA_RESTART);
    gTakenCount = 0;
    for (int sig : kEndingSignals) {
        if (std::find(gTaken, gTaken + gTakenCount, sig) == gTaken + gTakenCount) takeOver(sig);
    }
#if defined(SIGRTMIN) && defined(SIGRTMAX)  // not every system has real-time signals
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) takeOver(sig);
#endif
    return true;
}

void uninstall() {
    gRestored = 1;
    gWordsFd = -1;
    for (int i = 0; i < gTakenCount; ++i) sigaction(gTaken[i], &gBefore[i], nullptr);
    gTakenCount = 0;
    handle(SIGINT, SIG_DFL, 0);
    handle(SIGWINCH, SIG_DFL, 0);
    if (gStopTaken) handle(SIGTSTP, SIG_DFL, 0);
    gStopTaken = false;
    if (gOwnStack) sigaltstack(&gStackBefore, nullptr);
    gOwnStack = false;
}

void setRestore(const std::string& restore) {
    // No handler may see the bytes half copied.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    gRestoreLength = std::min(restore.size(), sizeof gRestore);
    std::memcpy(gRestore, restore.data(), gRestoreLength);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void setResume(const termios& program, const std::string& resume) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    gProgram = program;
    gHaveProgram = true;
    gResumeLength = std::min(resume.size(), sizeof gResume);
    std::memcpy(gResume, resume.data(), gResumeLength);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void setLastWords(int fd, std::string_view words) {
    const int fill = 1 - gWordsShown;
    gWords[fill].assign(words);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gWordsFd = fd;
    gWordsShown = fill;
}

int wakeFd() {
    return gWakeRead;
}

void drainWake() {
    char buf[64];
    while (read(gWakeRead, buf, sizeof buf) > 0) {
    }
}

bool takeBreak() {
    const bool b = gBreak != 0;
    gBreak = 0;
    return b;
}

bool takeResize() {
    const bool r = gResize != 0;
    gResize = 0;
    return r;
}

bool takeResumed() {
    const bool r = gResumed != 0;
    gResumed = 0;
    return r;
}

}  // namespace tc::ttyguard
