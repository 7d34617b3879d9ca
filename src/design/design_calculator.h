// The design calculator: its menu and the five design steps. Each step is written
// top to bottom as its screen reads; the steps talk to one another only through
// DesignValues and the screen.
#pragma once

#include "console/console.h"
#include "design/design_values.h"

namespace tc {

class DesignCalculator {
public:
    DesignCalculator(Console& console, DesignValues& values) : con_(console), values_(values) {}

    // Enters the calculator; returns when the user chooses M.
    void run();

private:
    enum class MenuExit { Restart, MainMenu };

    // The design menu: draws itself, runs the chosen steps, and comes back to itself
    // until C or M is pressed.
    MenuExit menu();
    // Ends a result screen: four empty lines, then a wait for Enter.
    void continuePrompt();

    // Step 1, then on into step 2.
    void computeImpedance();
    // Step 1 from its entries on, without its heading: what step 2 runs when no
    // impedance is known yet. False when the voltage entry ended the step.
    bool enterTransformerRatings();
    // Step 2.
    void findCapacitanceInductance();
    // Step 3.
    void designCapacitor();
    // Step 4 and its three forms; each form returns to the selection screen.
    void designPrimaryCoil();
    void designHelix(float inductance);
    void designPancakeCoil(float inductance);
    void designSingleTurn(float inductance);
    void showTurns(float turns);
    // Step 5.
    void designSecondaryCoil();

    void emptyLines(int count);
    // Character 31 printed `count` times: down one row each, never scrolling.
    void cursorDown(int count);

    Console& con_;
    DesignValues& values_;
};

}  // namespace tc
