// Step 3: a flat-plate tank capacitor, as two plates (the area they need) or as a
// stack of plates of a given largest area (how many are needed).
#include <iterator>
#include <string>
#include <string_view>

#include "console/arith.h"
#include "design/design_calculator.h"

namespace tc {

namespace {

// One row of the dielectric table. Where a material has its constant and its
// breakdown voltage in one literal, `voltage` is empty.
struct Dielectric {
    std::string_view material;
    int blanks;
    std::string_view constant;
    int blanksBeforeVoltage;
    std::string_view voltage;
};

// The letter O stands for zero here, as the table has always been printed.
constexpr Dielectric kDielectrics[] = {
    {"AIR", 22, "1.O", 6, "---"},
    {"ALSIMAG 196", 14, "5.7", 6, "24O"},
    {"BAKELITE", 15, "4.4-5.4", 4, "3OO"},
    {"BAKELITE, MICA-FILLED", 4, "4.7", 4, "325-375"},
    {"CELLULOSE ACETATE", 6, "3.3-3.9  25O-6OO", 0, ""},
    {"FIBER", 20, "5-7.5  15O-18O", 0, ""},
    {"FORMICA", 16, "4.6-4.9", 4, "45O"},
    {"GLASS (WINDOW)", 9, "7.6-8", 4, "2OO-25O"},
    {"GLASS (PYREX)", 12, "4.8", 6, "335"},
    {"MYCALEX", 18, "7.4", 6, "25O"},
    {"PAPER, ROYALGREY", 9, "3.O", 6, "2OO"},
    {"PLEXIGLASS (ACRYLIC)", 5, "2.8", 6, "99O"},
    {"POLYETHYCE", 13, "2.3", 5, "12OO"},
    {"POLYSTYRENE", 14, "2.6", 4, "5OO-7OO"},
    {"PORCELAIN", 14, "5.1-5.9   4O-1OO", 0, ""},
    {"QUARTZ, FUSED", 12, "3.8", 6, "41O"},
    {"STEATITE, LOW-LOSS", 7, "5.8", 4, "15O-315"},
    {"TEFLON", 19, "2.1   1OOO-2OOO", 0, ""},
};

void showDielectricTable(Console& con) {
    con.clear();
    con.printLine();
    // Both headings fill their rows, so each follows the other without a line end.
    con.print("DIELECTRIC  CONSTANT / BREAKDOWN VOLTAGE");
    con.print("[VALUES AT 1-MHZ; VOLTS PER MIL(.001'')]");
    con.print("  ");
    for (int i = 0; i < 36; ++i) con.print("-");
    con.printLine();
    constexpr std::size_t rowCount = std::size(kDielectrics);
    for (std::size_t i = 0; i < rowCount; ++i) {
        const Dielectric& d = kDielectrics[i];
        con.print(d.material);
        con.spaces(d.blanks);
        con.print(d.constant);
        if (!d.voltage.empty()) {
            con.spaces(d.blanksBeforeVoltage);
            con.print(d.voltage);
        }
        // The last row fills its row and is left without a line end.
        if (i + 1 < rowCount) con.printLine();
    }
}

}  // namespace

void DesignCalculator::designCapacitor() {
    for (;;) {
        con_.clear();
        con_.tab(6);
        cursorDown(3);
        con_.printLine("***  CAPACITOR DESIGN  ***");
        emptyLines(2);
        const std::string form = con_.inputText(" > 2 PLATE OR MULTIPLE PLATE (2/M)");
        if (form.empty()) return;
        const bool twoPlates = form == "2";
        emptyLines(1);
        float capacitance = con_.inputNumber(" > ENTER CAPACITANCE (MF)");
        if (capacitance <= 0) return;
        capacitance = store(Ext{capacitance} * 1000000.0f);  // picofarads

        showDielectricTable(con_);
        float dielectricConstant = 0;
        do {
            con_.printLine();
            dielectricConstant = con_.inputNumber(" > ENTER DIELECTRIC CONSTANT");
        } while (dielectricConstant <= 0);
        float thickness = 0;
        do {
            cursorDown(1);
            con_.printLine(" > ENTER THICKNESS OF DIELECTRIC");
            thickness = con_.inputNumber("            IN INCHES");
        } while (thickness <= 0);

        float plates = 0;
        float area = 0;
        if (twoPlates) {
            plates = 2.0f;
            // Below one square inch this is 0, and 0 is shown: two plates are reported in
            // whole square inches, cut down, like every other two-plate area.
            area = store(wholePart((Ext{capacitance} * thickness) /
                                   ((0.224f * Ext{dielectricConstant}) * (Ext{plates} - 1.0f))));
        } else {
            do {
                area = con_.inputNumber(" > ENTER MAXIMUM AREA (SQ INCHES)");
            } while (area <= 0);
            plates = store(wholePart((Ext{capacitance} / 0.224f) *
                                         (Ext{thickness} / (Ext{dielectricConstant} * area)) +
                                     1.5f) +
                           1.0f);
        }

        cursorDown(3);
        con_.print("   REQUIRED AREA = ");
        con_.print(area);
        con_.printLine("SQ. INCHES,");
        con_.tab(14);
        cursorDown(1);
        con_.print("WITH ");
        con_.print(plates);
        con_.printLine("PLATES.");
        continuePrompt();
    }
}

}  // namespace tc
