// The way into the calculator, the design menu and the continue prompt that ends
// every result screen.
#include "design/design_calculator.h"

namespace tc {

void DesignCalculator::run() {
    for (;;) {
        con_.color(0, 7, 8);
        con_.clear();
        values_ = DesignValues{};
        if (menu() == MenuExit::MainMenu) return;
    }
}

DesignCalculator::MenuExit DesignCalculator::menu() {
    for (;;) {
        con_.clear();
        emptyLines(2);
        con_.tab(11);
        con_.printLine("TESLA COIL DESIGN");
        emptyLines(2);
        con_.printLine("   1) COMPUTE IMPEDANCE (Z) OF");
        con_.tab(9);
        con_.printLine("TRANSFORMER");
        emptyLines(1);
        con_.printLine("   2) FIND REQUIRED CAPACITANCE (XC)");
        con_.tab(9);
        con_.printLine("AND INDUCTANCE (XL)");
        emptyLines(1);
        con_.printLine("   3) CAPACITOR DESIGN");
        emptyLines(1);
        con_.printLine("   4) PRIMARY COIL DESIGN");
        emptyLines(1);
        con_.printLine("   5) SECONDARY COIL DESIGN");
        emptyLines(1);
        con_.printLine("   C) CLEAR COMPUTED VALUES (RESTART)");
        emptyLines(1);
        con_.printLine("   M) MENU");
        emptyLines(2);
        con_.printLine(" > ENTER YOUR SELECTION NOW");

        // Any key without a meaning (extended keys included) just redraws the menu.
        const std::string key = con_.waitKey();
        if (key == "C" || key == "c") return MenuExit::Restart;
        if (key == "M" || key == "m") return MenuExit::MainMenu;
        if (key == "1") computeImpedance();
        if (key == "2") findCapacitanceInductance();
        if (key == "3") designCapacitor();
        if (key == "4") designPrimaryCoil();
        if (key == "5") designSecondaryCoil();
    }
}

void DesignCalculator::continuePrompt() {
    emptyLines(4);
    con_.inputText(" > PRESS 'RETURN' TO CONTINUE");
}

void DesignCalculator::emptyLines(int count) {
    for (int i = 0; i < count; ++i) con_.printLine();
}

void DesignCalculator::cursorDown(int count) {
    for (int i = 0; i < count; ++i) con_.print(kCursorDown);
}

}  // namespace tc
