// The program's entry: the console in this terminal, the program on it, and the
// terminal given back however the program ends.
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/version.h"
#include "console/console.h"
#include "shell/program.h"
#include "terminal/terminal_device.h"

namespace {

constexpr char kUsage[] = "usage: tesla-coil [--help | --version]\n";

constexpr char kHelp[] =
    "  The Tesla coil designer: a design calculator and reference for Tesla coils,\n"
    "  full screen in this terminal (UTF-8, at least 80 x 24). It reads and writes no\n"
    "  files. Ctrl-Break is SIGINT (kill -INT <pid>). See tesla-coil(1).\n"
    "  --help     show this and exit\n"
    "  --version  show the version and exit\n";

// --help and --version: a failed write (say, to a full disk) is not a success.
int printed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("tesla-coil: could not write to standard output\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const char* arg = argv[1];
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("tesla-coil %s\n", tc::kVersion);
            return printed();
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return printed();
        }
        std::fputs(kUsage, stderr);
        std::fputs(
            "  The Tesla coil designer, full screen in this terminal. It takes no other\n"
            "  arguments.\n",
            stderr);
        return 2;
    }
    try {
        tc::TerminalDevice terminal;
        int exitCode = 0;
        try {
            tc::Console console(terminal);
            exitCode = tc::runProgram(console).exitCode;
        } catch (const std::exception& e) {
            terminal.close();
            std::fprintf(stderr, "tesla-coil: stopped by an internal error: %s\n", e.what());
            return 70;
        }
        terminal.close();
        return exitCode;
    } catch (const tc::TerminalUnavailable& e) {
        std::fprintf(stderr, "tesla-coil: %s.\n", e.what());
        return 1;
    }
}
