// What the reference texts share: their colours, their page breaks and the
// continue prompt between pictures.
#pragma once

#include "console/console.h"

namespace tc {

class PageDisplay {
public:
    explicit PageDisplay(Console& console) : con_(console) {}

    void startText();
    void anyKeyBreak();
    void returnKeyBreak();
    void continuePrompt(int colour);

private:
    Console& con_;
};

}  // namespace tc
