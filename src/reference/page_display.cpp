#include "reference/page_display.h"

namespace tc {

void PageDisplay::startText() {
    con_.color(8, 7, 8);
    con_.clear();
}

void PageDisplay::anyKeyBreak() {
    con_.color(1);
    con_.print(">WHEN READY FOR NEXT PAGE PRESS ANY KEY<");
    con_.waitKey();
    con_.color(8);
}

void PageDisplay::returnKeyBreak() {
    con_.color(1);
    con_.inputText(" >WHEN READY FOR NEXT PAGE PUSH 'RET'", true);
    con_.color(8);
}

void PageDisplay::continuePrompt(int colour) {
    con_.color(colour);
    con_.inputText("     < PRESS 'RET' TO CONTINUE >", false);
}

}  // namespace tc
