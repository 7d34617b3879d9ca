// A screen for measuring the terminal front-end: 24 rows of text on the 40-column
// screen, then (after each key) one more line, which scrolls rows 1 to 24. P runs a
// counted pause of 3000 steps and shows how long it took on row 25; I starts a line
// entry; q ends. The end-to-end tests use it for what the program cannot show yet.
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
        for (std::string key = c.waitKey(); key != "q"; key = c.waitKey()) {
            if (key == "p" || key == "P") {
                const float begin = c.timer();
                c.pause(3000);
                const int ms = static_cast<int>((c.timer() - begin) * 1000.0f + 0.5f);
                c.locate(25, 1);
                c.print("3000 PAUSE STEPS: " + std::to_string(ms) + " MS   ");
                c.locate(24, 1);
                continue;
            }
            if (key == "i" || key == "I") {
                c.printLine();
                const std::string text = c.inputText("NAME");
                c.print("GOT " + text);
                continue;
            }
            c.printLine();
            next();
        }
        c.endProgram();
    });
    terminal.close();
    return result.exitCode;
}
