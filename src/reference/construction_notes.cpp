// The construction notes: ten pages printed as one continuous stream, each page
// ending in an Enter prompt on the bottom row of the scrolling area.
#include "reference/construction_notes.h"

#include "reference/page_display.h"
#include "reference/print_steps.h"

namespace tc {

namespace {

// The steps between BEGIN and END are the output of
//     python3 tools/justify.py src/reference/prose/construction_notes.txt
// which holds the whole text: the paragraphs in prose, and between them the
// headings, the two size tables, the capacitor drawing, the blank rows and the
// page breaks as steps. Change the text there, not the rows here, and write it
// back with
//     python3 tools/justify.py --update=src/reference/construction_notes.cpp
//             src/reference/prose/construction_notes.txt
// (--check= instead of --update= tells whether the two still agree; the test
// suite runs it). The tool also checks that every prompt lands on the bottom row
// of the scrolling area and that no word is split across a page.
// clang-format off
constexpr PrintStep kNotes[] = {
    // BEGIN tools/justify.py src/reference/prose/construction_notes.txt
    // ---- page 1
    tab(11),
    line("CONSTRUCTION NOTES"),
    line(" 1. PRIMARY COIL"),
    // primary-form
    tab(5),
    print("IN COMMON (HELICAL)  COILS, PRIMARY"),
    print("DIAMETER  SHOULD  BE  AT LEAST TWICE THE"),
    print("SECONDARY'S, AND THE WINDING SHOULD RISE"),
    print("TO  ABOUT  HALF  ITS OWN DIAMETER. FOR A"),
    print("CONICAL  PRIMARY, USE ITS AVERAGE DIAME-"),
    print("TER. NEON-SIGN TRANSFORMER COILS USUALLY"),
    print("NEED 4 TO 15 TURNS; MORE ADD RESISTANCE,"),
    print("FEWER  CALL FOR A LARGER TANK CAPACITOR."),
    print("WIND HALF AGAIN AS MANY AS STEP 4 OF THE"),
    line("DESIGN PROGRAM FINDS AND TAP THEM."),
    // primary-wire
    tab(5),
    print("WIRE SIZE ISN'T CRITICAL, BUT SINCE"),
    print("RADIO-FREQUENCY  CURRENT  TRAVELS  IN  A"),
    print("THIN  SKIN AT THE SURFACE OF A CONDUCTOR"),
    print("(THE  SKIN  EFFECT),  IT  IS THE SURFACE"),
    print("AREA  THAT  COUNTS,  NOT  THE THICKNESS."),
    print("HOLLOW  COPPER TUBING THEREFORE WORKS AS"),
    print("WELL AS SOLID BAR, AND IT IS LIGHTER AND"),
    line("EASIER TO BEND. SUGGESTED SIZES:"),
    tab(4),
    line("UNDER 1 KVA (KW) INPUT TAN #8 WIRE"),
    line("  1-5 KVA INPUT - 1/4'' COPPER TUBING"),
    line("  OVER 5 KVA INPUT - 1/2'' COPPER PIPE"),
    returnKeyBreak(),
    // ---- page 2
    // primary-spacing
    tab(1),
    print("SPACE  THE  TURNS 1/2'' OR MORE APART TO"),
    print("KEEP  SPARKS  FROM JUMPING BETWEEN THEM."),
    // primary-ribbon
    tab(5),
    print("SINCE  WIRE  SURFACE AREA IS OF IM-"),
    print("PORTANCE,  FLAT  COPPER RIBBON OR STRAP,"),
    print("NO  THICKER  THAN 1/8'', IS ANOTHER GOOD"),
    print("MATERIAL.  IT  WINDS  EASILY INTO A FLAT"),
    print("SPIRAL, OR ''PANCAKE'', ITS TURNS STAND-"),
    print("ING ON EDGE IN NOTCHES CUT INTO A WOODEN"),
    print("FORM.  SEAL  THE  WOOD  WITH  VARNISH OR"),
    print("EPOXY  FIRST,  SINCE DAMP WOOD LEAKS AND"),
    print("BURNS  AT RADIO FREQUENCIES. KEEP TWO TO"),
    print("THREE  INCHES  BETWEEN THE SECONDARY AND"),
    print("THE INNERMOST TURN OF SUCH A PRIMARY, OR"),
    print("SPARKS WILL JUMP FROM ONE WINDING TO THE"),
    line("OTHER AND DAMAGE BOTH."),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    returnKeyBreak(),
    // ---- page 3
    line(" 2. SECONDARY COIL"),
    // secondary-goal
    tab(5),
    print("AS WITH THE PRIMARY, THE GOAL IS TO"),
    print("GAIN  INDUCTANCE  WITH LITTLE LOSS; HERE"),
    print("CAPACITANCE MUST STAY LOW TOO. THE MATE-"),
    print("RIALS CHOSEN AND THE CARE TAKEN IN WIND-"),
    print("ING  MATTER  MORE  THAN THE SHAPE OF THE"),
    print("FORM:  USE  A  SMOOTH,  DRY, WELL-SEALED"),
    print("FORM,  WIND EVENLY AND TIGHTLY, AND COAT"),
    print("THE FINISHED WINDING WITH SEVERAL LAYERS"),
    print("OF  VARNISH  OR  LACQUER. SECONDARIES OF"),
    print("FOUR  TO  SIX INCHES DIAMETER, AND UP TO"),
    print("TWELVE INCHES, TEND TO BE THE MOST EFFI-"),
    print("CIENT.  STEP  5 GIVES THE WINDING LENGTH"),
    print("FOR  ABOUT  A QUARTER WAVELENGTH OF WIRE"),
    print("AT  THE  OPERATING  FREQUENCY. THAT IS A"),
    print("START  ONLY:  THE  FINISHED  COIL  RINGS"),
    print("ELSEWHERE,  SO  TUNE  THE PRIMARY TO IT."),
    print("COILS OF 4 TO 6 INCHES DIAMETER ARE USU-"),
    print("ALLY  SIX TIMES AS TALL AS THEY ARE WIDE"),
    print("(6:1), AND COILS OF 8 TO 12 INCHES ABOUT"),
    line("FOUR TIMES (4:1)."),
    // secondary-forms
    tab(1),
    print("     MANY INSULATING MATERIALS HAVE BEEN"),
    print("USED FOR SECONDARY FORMS OVER THE YEARS."),
    returnKeyBreak(),
    print("THE CHOICE IS WIDE, AND MANY SERVE WELL."),
    print("THE  EASIEST  TO  OBTAIN  ARE  CARDBOARD"),
    print("TUBES  AND  CONCRETE  FORMS,  DRIED  AND"),
    print("SEALED  WITH VARNISH OR EPOXY, AND PLAS-"),
    print("TIC  (PVC) PIPE, WHICH UP TO FOUR INCHES"),
    line("ACROSS CAN BE DRILLED AND MACHINED."),
    // ---- page 4: 24 rows, one more than fits above the prompt, so the third row of
    // secondary-forms has scrolled away by the time the prompt shows
    // secondary-wire
    tab(5),
    print("WIRE GAUGE AND  SPACING  ARE DEPEN-"),
    print("DENT  ON  EACH  OTHER  AND ON THE COIL'S"),
    print("LENGTH. SPACING THE TURNS LOWERS THE CA-"),
    print("PACITANCE BETWEEN THEM SOMEWHAT, SO THAT"),
    print("MORE  OF  THE  COIL  ACTS AS PURE INDUC-"),
    print("TANCE,  AND IT REDUCES ARCING AND CORONA"),
    print("BETWEEN  THE  TURNS. USE WIRE WITH THICK"),
    print("INSULATION,  WIND  A  NYLON LINE BETWEEN"),
    print("THE  TURNS,  OR  MACHINE A SPIRAL GROOVE"),
    print("INTO  THE  FORM. DOUBLING THE SPACING OF"),
    print("THE TOP 1O TO 15 PERCENT OF THE WINDING,"),
    print("WHERE  THE  VOLTAGE IS HIGHEST, HELPS TO"),
    line("PREVENT FLASHOVER."),
    tab(4),
    line("SUGGESTED SECONDARY WIRE SIZES:"),
    tab(8),
    line("25O-5OO W INPUT - #28"),
    tab(11),
    line("1-2 KW - #24-#2O"),
    tab(11),
    line("3-4 KW - #18-#16"),
    tab(8),
    line("ABOVE 4 KW - #14-#1O"),
    returnKeyBreak(),
    // ---- page 5
    // electrode
    tab(5),
    print("THE  DISCHARGE  ELECTRODE ATOP YOUR"),
    print("SECONDARY  SHOULD BE AT LEAST AS WIDE AS"),
    print("THE COIL FORM. A SMALL METAL GLOBE, SUCH"),
    print("AS  A  BRASS  FLOAT  BALL,  SERVES  AS A"),
    print("SPHERE.  A  TOROID (A RING, FOR INSTANCE"),
    print("OF ALUMINUM DUCT) GIVES MORE CAPACITANCE"),
    print("AND  LESS LEAKAGE, AND SO LONGER SPARKS."),
    print("IT  ALSO  LOWERS  THE FREQUENCY, SO TUNE"),
    print("THE  PRIMARY  WITH  THE TOROID IN PLACE."),
    print("MAKE  ALL  SURFACES  AND  JOINTS SMOOTH:"),
    line("SHARP EDGES START CORONA AND FLASHOVER."),
    line(),
    line(),
    line(" 3. SPARK GAP & TRANSFORMER"),
    // small-gap
    tab(5),
    print("SMALL COILS  (UNDER 1 KW)  RUN FROM"),
    print("CURRENT-LIMITED  NEON-SIGN OR OIL-BURNER"),
    print("TRANSFORMERS,  WHICH CAN STILL KILL. THE"),
    print("LIMITING  CURBS  A  POWER ARC BUT CANNOT"),
    print("PREVENT  IT;  TWO  METAL BALLS ON AN AD-"),
    print("JUSTABLE,  INSULATED MOUNT MAKE THE GAP."),
    line("UNPLUG AND DISCHARGE BEFORE ADJUSTING."),
    // large-gap
    tab(5),
    print("LARGER  COILS OR  THOSE USING POWER"),
    print("TRANSFORMERS  WITHOUT  CURRENT  LIMITING"),
    returnKeyBreak(),
    print("NEED  A BALLAST TO LIMIT THE CURRENT AND"),
    print("A  GAP THAT QUENCHES FAST. OTHERWISE THE"),
    print("HOT,  IONIZED  AIR  OF THE SPARK GOES ON"),
    print("CARRYING CURRENT FROM THE TRANSFORMER: A"),
    print("POWER  ARC,  WHICH CAN RUIN IT. A ROTARY"),
    print("GAP OR A QUENCHED GAP STOPS THE ARC. THE"),
    print("ROTARY GAP IS A DISC OF INSULATING MATE-"),
    print("RIAL WITH 12 BOLTS SET EVENLY AROUND ITS"),
    print("EDGE,  TURNED  BY  AN  18OO-RPM MOTOR SO"),
    print("THAT THE BOLTS PASS ONE BY ONE THROUGH A"),
    print("FIXED  GAP  BETWEEN TWO ELECTRODES. SET-"),
    print("TING  THE  DISC'S  POSITION ON ITS SHAFT"),
    print("WORKS  ONLY  WITH  A  SYNCHRONOUS MOTOR,"),
    print("WHICH STAYS IN STEP WITH THE SUPPLY. UN-"),
    line("PLUG AND DISCHARGE BEFORE EACH CHANGE."),
    // ---- page 6
    // quenched-gap
    tab(1),
    print("     A QUENCHED GAP IS MADE FROM A STACK"),
    print("OF  METAL PLATES WITH INSULATING WASHERS"),
    print("BETWEEN  THEM, WHICH DIVIDE THE GAP INTO"),
    print("SMALL  CLOSED  CHAMBERS  THAT  COOL  AND"),
    print("QUENCH  THE  SPARK.  PLATE  SETS  CAN BE"),
    line("ADDED OR REMOVED."),
    // gap-safety
    tab(5),
    print("FOR USER SAFETY,  KEEP CLEAR OF THE"),
    print("SPARKS:  THEY BURN DEEP AND START FIRES."),
    returnKeyBreak(),
    print("SHIELD EACH GAP, WHOSE ULTRAVIOLET LIGHT"),
    print("HARMS THE EYES; WEAR EAR PROTECTION, AND"),
    line("AIR THE ROOM: ITS OZONE IS POISONOUS."),
    // ---- page 7: 22 rows, so the prompt of page 6 stays on the top row
    // ball-electrodes
    tab(5),
    print("BALL ELECTRODES  ARE LESS LIKELY TO"),
    print("HOLD  A POWER ARC THAN POINTED ONES. THE"),
    print("BALLAST  CAN  BE AN IRON-CORE CHOKE OR A"),
    print("MOTOR'S  FIELD WINDING IN THE FUSED SUP-"),
    print("PLY  LINE. A SAFETY GAP FROM EACH OUTPUT"),
    print("TO  A  MIDDLE  BALL,  SET A LITTLE WIDER"),
    print("THAN  THE  MAIN GAP, PROTECTS THE TRANS-"),
    print("FORMER.  THAT BALL, THE SECONDARY'S BASE"),
    print("AND  THE  TRANSFORMER  CASE  GO TO AN RF"),
    print("GROUND OF THEIR OWN, A ROD IN DAMP SOIL;"),
    print("THE  CASE KEEPS ITS MAINS EARTH AS WELL."),
    line(),
    line(" 4. CAPACITOR"),
    // capacitor-kinds
    tab(5),
    print("THE ESSENTIAL CAPACITOR CONSISTS OF"),
    print("TWO OR MORE METAL PLATES SEPARATED BY AN"),
    print("INSULATOR,  THE DIELECTRIC. HOMEMADE CA-"),
    print("PACITORS  USE  METAL  SHEET OR FOIL WITH"),
    print("WINDOW  GLASS  BETWEEN  THE  PLATES; THE"),
    print("GLASS  MUST  REACH  WELL BEYOND THE FOIL"),
    print("ALL  AROUND, OR SPARKS WILL CREEP AROUND"),
    returnKeyBreak(),
    print("ITS  EDGES. BETTER CAPACITORS ARE TRANS-"),
    print("MITTING  MICA  TYPES OR OIL-FILLED HIGH-"),
    print("VOLTAGE  UNITS.  THE DIELECTRIC CONSTANT"),
    print("OF THE INSULATOR GOVERNS HOW MUCH CAPAC-"),
    print("ITANCE  A  GIVEN  PLATE AREA AND SPACING"),
    print("GIVES;  ITS  BREAKDOWN  VOLTAGE SETS THE"),
    print("LIMIT: IN STEP 3, TAKE A THICKNESS WHOSE"),
    print("MILS  TIMES  THE  TABLE'S  VOLTS PER MIL"),
    print("REACH  TWICE  THE  TRANSFORMER'S PEAK. A"),
    print("PUNCTURED  GLASS  PLATE  OR FOIL-AND-OIL"),
    print("UNIT  IS  SCRAP;  ONLY  METALLIZED  FILM"),
    print("HEALS, AND ITS THIN METAL CANNOT CARRY A"),
    line("TANK'S CURRENT."),
    // ---- page 8
    // capacitor-ratings
    tab(5),
    print("CAPACITORS USED  IN TESLA  PROJECTS"),
    print("ARE RATED BY THEIR VALUE, IN MICROFARADS"),
    print("(UF),  AND  THEIR  WORKING VOLTAGE. RATE"),
    print("THEM  FOR  TWICE THE PEAK, 2.8 TIMES THE"),
    print("TRANSFORMER'S  RMS  OUTPUT:  THE PEAK IS"),
    print("1.41  TIMES  THE RMS, THE TANK SWINGS TO"),
    print("IT  BOTH  WAYS, AND RESONANCE CAN CHARGE"),
    print("IT TO TWICE THE RMS. UNITS JOINED IN SE-"),
    print("RIES SHOULD BE ALIKE: OF THE SAME VALUE,"),
    print("SINCE  THE  SMALLER ONE TAKES THE LARGER"),
    returnKeyBreak(),
    print("SHARE  OF  THE VOLTAGE, AND WITH VOLTAGE"),
    print("RATINGS WITHIN 2O PERCENT OF EACH OTHER."),
    print("THE STRING IS GOOD FOR THE LOWEST RATING"),
    print("TIMES  THE  NUMBER  OF  UNITS: TWO .O5UF"),
    print("UNITS  OF  1O,OOOV AND 12,OOOV IN SERIES"),
    print("GIVE  .O25UF  AT  2O,OOOV,  NOT 22,OOOV."),
    print("UNITS IN PARALLEL ADD THEIR CAPACITANCES"),
    print("BUT  ARE GOOD ONLY FOR THE LOWEST RATING"),
    print("AMONG  THEM.  IN  SERIES-PARALLEL, SMALL"),
    line("UNITS BUILD A HIGH-VOLTAGE CAPACITOR:"),
    // ---- page 9
    line(),
    // four capacitors in two series pairs, the pairs in parallel, equal one
    // capacitor of the same value at twice the voltage
    print("    \xDA\xC4\xB4\xC3\xC4\xC4\xC4\xC4\xB4\xC3\xC4\xC4\xBF"),
    spaces(15),
    line("\xB3\xB3"),
    line("   \xC4\xB4           \xC3\xC4    EQUALS \xC4\xC4\xC4\xB4\xC3\xC4\xC4\xC4\xC4"),
    print("    \xC0\xC4\xB4\xC3\xC4\xC4\xC4\xC4\xB4\xC3\xC4\xC4\xD9 "),
    spaces(14),
    line("\xB3\xB3"),
    line(" 4 X .O25UF/1O,OOOV      .O25UF/2O,OOOV"),
    // capacitor-safety
    tab(5),
    print("CAPACITORS HAVE SPECIAL SAFETY HAZ-"),
    print("ARDS:  A  CHARGED TANK CIRCUIT CAN KILL."),
    line("FOLLOW THESE RULES AT ALL TIMES:"),
    // safety-a
    tab(5),
    print("A. ALWAYS TURN  OFF  AND UNPLUG BE-"),
    print("FORE  TOUCHING  OR  ADJUSTING  ANYTHING,"),
    print("THEN SHORT EACH CAPACITOR WITH A WIRE ON"),
    line("AN INSULATED HANDLE AND LEAVE IT THERE."),
    // The first row of item B ends in column 39, so the prompt's leading blank
    // takes column 40 and the rest of it starts the next row.
    // safety-b
    tab(5),
    print("B. OVERHEATING SIGNALS FAILURE, AND"),
    returnKeyBreak(),
    print("HOMEMADE  GLASS  CAPACITORS  ARE MOST AT"),
    print("RISK.  AFTER  A  RUN, SWITCH OFF, UNPLUG"),
    print("AND  DISCHARGE,  THEN  FEEL EACH CASE. A"),
    print("WARM  UNIT  IS BREAKING DOWN: REPLACE IT"),
    line("AT ONCE, FOR IT MAY RUPTURE OR EXPLODE."),
    // ---- page 10
    // safety-c
    tab(5),
    print("C. OIL CAPACITORS CAN RUPTURE, LET-"),
    print("TING  OUT  TOXIC  OIL  AND  VAPORS. MANY"),
    print("OLDER  UNITS  HOLD PCBS (POLYCHLORINATED"),
    print("BIPHENYLS),  WHICH  CAUSE CANCER. DO NOT"),
    print("BREATHE  THE VAPORS OR LET THE OIL TOUCH"),
    print("YOUR SKIN: WEAR GLOVES, AIR THE ROOM AND"),
    print("SEAL A LEAKING UNIT IN A BAG. NEVER BURN"),
    print("IT  OR  THROW IT OUT; ASK THE HEALTH AU-"),
    line("THORITIES HOW TO DISPOSE OF IT."),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    line(),
    returnKeyBreak(),
    // END tools/justify.py
};
// clang-format on

}  // namespace

std::span<const PrintStep> ConstructionNotes::steps() {
    return kNotes;
}

void ConstructionNotes::show() {
    PageDisplay(con_).startText();
    runPrintSteps(con_, kNotes);
}

}  // namespace tc
