// The program's entry: the console in this terminal, the program on it, and the
// terminal given back however the program ends.
#include <cstdio>
#include <cstring>
#include <exception>

#include "console/console.h"
#include "shell/program.h"
#include "terminal/terminal_device.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs(
            "usage: tesla-coil\n"
            "  The Tesla coil designer, full screen in this terminal. It takes no arguments.\n",
            help ? stdout : stderr);
        return help ? 0 : 2;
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
