// The theory of operation and the summary of the design mathematics: nine pages
// printed as one stream, then a small menu that repeats all of it, repeats the
// mathematics only, or goes back to the main menu.
#pragma once

#include "console/console.h"

namespace tc {

class TheoryPages {
public:
    explicit TheoryPages(Console& console) : con_(console) {}

    // Pages 1 to 9 and the selection menu, repeated as often as asked for; returns
    // when the user chooses the main menu. Repeats are a loop here, not calls.
    void showTheory();
    // Pages 5 to 9, from wherever the cursor stands, in the current foreground.
    void showMath();

    enum class Choice { Theory, Math, Menu };
    // Draws the menu and asks until one of its three letters is entered. For a
    // repeat it leaves a screen cleared in green, as the repeat starts from there.
    Choice selectionMenu();

private:
    Console& con_;
};

}  // namespace tc
