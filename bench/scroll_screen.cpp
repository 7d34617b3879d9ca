// A screen for measuring the terminal front-end: 24 rows of text on the 40-column
// screen, then (after each key) one more line, which scrolls rows 1 to 24. Ends on q.
#include <string>

#include "console/console.h"
#include "shell/program.h"
#include "terminal/terminal_device.h"

int main() {
    tc::TerminalDevice terminal;
    tc::Console console(terminal);
    const tc::ProgramResult result = tc::runProgram(console, [](tc::Console& c) {
        c.setWidth(40);
        c.color(7, 1);
        c.clear();
        c.locate(25, 1);
        c.print("ROW 25 STAYS WHERE IT IS");
        c.locate(1, 1);
        int line = 0;
        auto next = [&] {
            ++line;
            c.print("LINE " + std::to_string(line) + " OF THE SCROLLING AREA ");
        };
        for (int i = 0; i < 23; ++i) {
            next();
            c.printLine();
        }
        next();
        while (c.waitKey() != "q") {
            c.printLine();
            next();
        }
        c.endProgram();
    });
    terminal.close();
    return result.exitCode;
}
