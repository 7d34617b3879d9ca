// Steps 1 and 2: the transformer's impedance, then the tank capacitance and the
// primary inductance that go with it at the chosen operating frequency.
#include "console/arith.h"
#include "design/design_calculator.h"

namespace tc {

void DesignCalculator::computeImpedance() {
    con_.clear();
    emptyLines(3);
    con_.tab(8);
    con_.printLine("***  COMPUTE IMPEDANCE  ***");
    if (enterTransformerRatings()) findCapacitanceInductance();
}

bool DesignCalculator::enterTransformerRatings() {
    emptyLines(2);
    con_.printLine(" > ENTER TRANSFORMER OUTPUT");
    values_.voltage = con_.inputNumber("          VOLTAGE (RMS) ");
    if (values_.voltage <= 0) return false;
    // There is no way back from here: the rating is asked for until it is usable.
    do {
        emptyLines(2);
        values_.currentMa = con_.inputNumber(" > ENTER OUTPUT CURRENT RATING (MA)");
    } while (values_.currentMa <= 0);

    values_.impedance =
        store(wholePart(Ext{values_.voltage} / (Ext{values_.currentMa} / 1000.0f) + 0.5f));

    emptyLines(2);
    con_.tab(11);
    con_.print("Z = ");
    con_.print(values_.impedance);
    con_.printLine(" OHMS");
    continuePrompt();
    return true;
}

void DesignCalculator::findCapacitanceInductance() {
    // An impedance that rounded to 0 sends the user back to the ratings as well.
    while (values_.impedance == 0) {
        con_.clear();
        emptyLines(1);
        con_.printLine("CALCULATE TRANSFORMER IMPEDANCE FIRST:");
        if (!enterTransformerRatings()) return;
    }

    con_.clear();
    emptyLines(3);
    con_.printLine(" ***  FIND CAPACITANCE/INDUCTANCE  ***");
    emptyLines(2);
    con_.tab(6);
    con_.printLine("FINDING C & L:");
    emptyLines(2);
    con_.printLine(" > ENTER DESIRED TESLA COIL FREQUENCY");
    values_.frequency = con_.inputNumber("       IN MHZ");
    if (values_.frequency <= 0) return;

    DesignValues& v = values_;
    // 0.00037698 is two pi times 60 Hz in MHz, so that C comes out in microfarads.
    v.capacitance = store(1.0f / (0.00037698f * Ext{v.impedance}));
    v.reactanceXC = store(1.0f / ((6.283f * Ext{v.capacitance}) * v.frequency));
    v.capacitance = roundToStep(v.capacitance, 0.0001f);
    // L comes from the unrounded reactance; both reactances are shown rounded.
    v.reactanceXL = v.reactanceXC;
    v.inductance = store(Ext{v.reactanceXL} / (6.283f * Ext{v.frequency}));
    v.reactanceXL = roundToStep(v.reactanceXL, 0.1f);
    v.reactanceXC = v.reactanceXL;
    v.inductance = roundToStep(v.inductance, 0.01f);

    emptyLines(2);
    con_.tab(9);
    con_.print("WITH Z = ");
    con_.print(v.impedance);
    con_.printLine("OHMS:");
    con_.tab(9);
    con_.printLine("---------------------");
    con_.tab(11);
    con_.print("C = ");
    con_.print(v.capacitance);
    con_.printLine("MICROFARADS");
    emptyLines(1);
    con_.tab(10);
    con_.print("XC = ");
    con_.print(v.reactanceXC);
    con_.printLine("OHMS");
    con_.tab(12);
    con_.printLine("- - - - - - - -");
    con_.tab(11);
    con_.print("L = ");
    con_.print(v.inductance);
    con_.printLine("MICROHENRIES");
    emptyLines(1);
    con_.tab(10);
    con_.print("XL = ");
    con_.print(v.reactanceXL);
    con_.printLine("OHMS");
    continuePrompt();
}

}  // namespace tc
