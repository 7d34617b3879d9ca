// Step 5: the winding length of a single-layer secondary that resonates at the
// chosen frequency, from the coil form's radius and the wire's two diameters.
#include <string_view>

#include "console/arith.h"
#include "design/design_calculator.h"

namespace tc {

namespace {

// The letter O stands for zero here, as the table has always been printed.
constexpr std::string_view kWireTable[] = {
    "   ***  WIRE SIZE EQUIVALENTS  ***",   "  -----  ------    -------    ------",
    "  WIRE    I.D.       O.D.      O.D.",  "  GAUGE  [INCH]    FORMVAR    ENAMEL",
    "  -----  ------    -------    ------", "   16    .O5O8      .O534     .O521",
    "   18    .O4O3      .O429     .O416",  "   2O    .O32       .O346     .O332",
    "   22    .O253      .0277     .O266",  "   24    .O2O1      .O224     .O212",
    "   26    .O159      .O18      .O169",  "   28    .O126      .O144     .O134",
    "   3O    .O1        .O115     .O1O8",  "   32    .OO8       .OO95     .OO87",
};

}  // namespace

void DesignCalculator::designSecondaryCoil() {
    for (;;) {
        con_.clear();
        cursorDown(3);
        con_.printLine("    ***  SECONDARY COIL DESIGN  ***");
        bool tableShown = false;
        cursorDown(2);
        const float frequency = con_.inputNumber(" > ENTER FREQUENCY (MHZ)");
        if (frequency <= 0) return;

        float k = 0;
        float a = 0;
        // A coil that cannot be wound (the arc cosine's argument reaches 1) asks for the
        // radius and the wire again; the frequency stays.
        for (;;) {
            float radius = 0;
            do {
                emptyLines(1);
                radius = con_.inputNumber(" > ENTER COIL RADIUS (INCHES)");
            } while (radius <= 0);
            if (!tableShown) {
                cursorDown(1);
                for (std::string_view line : kWireTable) con_.printLine(line);
            }
            float inner = 0;
            do {
                emptyLines(1);
                inner = con_.inputNumber(" > ENTER WIRE I.D.");
            } while (inner <= 0);
            float outer = 0;
            do {
                emptyLines(1);
                outer = con_.inputNumber(" > ENTER WIRE O.D.");
            } while (outer <= 0 || Ext{outer} - inner <= 0);

            k = store(power(frequency, 2) * power(radius, 3) * inner / power(outer, 3) * 22.26f);
            a = store((0.000739f * Ext{radius}) * sqrt(Ext{k}));
            if (a < 1) break;
            tableShown = true;
            con_.printLine("RADIUS TOO LARGE OR WIRE TOO SMALL-REDO");
        }

        // The arc cosine, by way of the arctangent.
        a = store(3.1415f / Ext{2.0f} - arctangent(Ext{a} / sqrt(1.0f - Ext{a} * a)));
        float length = store(sqrt(10.0f / (3.0f * Ext{k})) * 2000.0f * cosine(Ext{a} / 3.0f));
        length = roundToStep(length, 0.1f);

        cursorDown(2);
        con_.printLine("   REQUIRED SECONDARY LENGTH =");
        cursorDown(1);
        con_.spaces(11);
        con_.print(length);
        con_.printLine("INCHES.");
        continuePrompt();
    }
}

}  // namespace tc
