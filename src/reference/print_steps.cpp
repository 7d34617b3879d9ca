#include "reference/print_steps.h"

#include "reference/page_display.h"

namespace tc {

void runPrintSteps(Console& console, std::span<const PrintStep> steps) {
    PageDisplay pages(console);
    for (const PrintStep& s : steps) {
        switch (s.op) {
            case PrintStep::Op::Print:
                console.print(s.text);
                break;
            case PrintStep::Op::Line:
                console.printLine(s.text);
                break;
            case PrintStep::Op::Tab:
                console.tab(s.n);
                break;
            case PrintStep::Op::Spaces:
                console.spaces(s.n);
                break;
            case PrintStep::Op::Foreground:
                console.color(s.n);
                break;
            case PrintStep::Op::AnyKeyBreak:
                pages.anyKeyBreak();
                break;
            case PrintStep::Op::ReturnKeyBreak:
                pages.returnKeyBreak();
                break;
        }
    }
}

}  // namespace tc
