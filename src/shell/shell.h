// The program shell: its entry, the opening screens, the main menu and the
// closing notice.
#pragma once

#include "console/console.h"
#include "design/design_values.h"

namespace tc {

class Shell {
public:
    explicit Shell(Console& console) : con_(console) {}

    // The program's entry; ends only through Console::endProgram.
    [[noreturn]] void run();
    [[noreturn]] void mainMenu();
    [[noreturn]] void closingNotice();
    void countedDelay(float limit);

private:
    void drawMainMenu();

    Console& con_;
    DesignValues values_{};
};

}  // namespace tc
