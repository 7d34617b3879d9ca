// The signals of a full-screen program: Ctrl-Break (SIGINT) and window resizes are
// noted and wake the key wait through a pipe; every signal whose default action
// ends the program (SIGTERM, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU, the
// real-time ones, a crash...) first gives the terminal back, with a restore string
// worked out in advance and written with async-signal-safe calls only, and then ends
// the program by that signal. The handlers run on a stack of their own, so that a
// stack overflow is given the same care. A signal the parent set to be ignored stays
// ignored. A stop (SIGTSTP) gives the terminal back too, and a continue takes it over
// again and has the screen drawn anew.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace tc::ttyguard {

// Installs the handlers. restore: the bytes (written to outFd) that put the
// terminal's screen back; original: the modes of inFd to put back. Returns false if
// the pipe cannot be made.
bool install(int inFd, int outFd, const termios& original, const std::string& restore);
// New bytes that put the screen back (they depend on the window's size and on the
// rows made double-width).
void setRestore(const std::string& restore);
// After a stop: the program's modes and the bytes that take the screen over again.
void setResume(const termios& program, const std::string& resume);
// Bytes to append to the file fd once the terminal has been given back, when an
// ending signal ends the program (a kept session's keys since its last screen): set
// anew as they change, empty for none. Written whole or not at all.
void setLastWords(int fd, std::string_view words);
// The terminal is gone (its reads end or fail) and no hangup signal ends the program
// (none came yet, or the parent set it to be ignored, as nohup does): ends it as a
// hangup would, the last words written, status 128 + SIGHUP.
[[noreturn]] void endLostTerminal();
// After the terminal has been restored normally: no handler writes to it any more,
// and the ending signals get back what they were set to before.
void uninstall();

// The read end of the wake-up pipe, readable after a noted signal.
int wakeFd();
void drainWake();
// A Ctrl-Break / a resize since last asked (asking clears it).
bool takeBreak();
bool takeResize();
// The program was stopped and has been continued since last asked.
bool takeResumed();

}  // namespace tc::ttyguard
