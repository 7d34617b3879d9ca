// The main menu, the hub of the program, and the closing notice.
#include <algorithm>

#include "console/console.h"
#include "design/design_calculator.h"
#include "reference/construction_notes.h"
#include "reference/schematic_pages.h"
#include "reference/theory_pages.h"
#include "shell/shell.h"

namespace tc {

namespace {
struct Choice {
    std::string_view letter;
    std::string_view rest;
};
constexpr Choice kChoices[] = {
    {"R", "UN DESIGN PROGRAM"},
    {"T", "HEORY"},
    {"C", "ONSTRUCTION NOTES"},
    {"S", "CHEMATIC & PICTORIALS"},
};
constexpr Choice kEnd{"E", "ND (RETURN TO DOS)"};
}  // namespace

void Shell::drawMainMenu() {
    con_.color(8, 7, 8);
    con_.clear();
    for (int i = 0; i < 3; ++i) con_.print(kCursorDown);
    con_.printLine("   T E S L A   C O I L   D E S I G N");
    con_.print(kCursorDown);
    con_.print(kCursorDown);
    con_.tab(5);
    con_.printLine("> PRESS THE LETTER FOR YOUR");
    con_.tab(10);
    con_.printLine("DESIRED SELECTION NOW");
    con_.printLine("");
    auto choiceLine = [&](const Choice& c) {
        con_.color(0);
        con_.tab(9);
        con_.print(c.letter);
        con_.color(8);
        con_.printLine(c.rest);
    };
    for (const Choice& c : kChoices) choiceLine(c);
    con_.printLine("");
    choiceLine(kEnd);
    for (int i = 0; i < 6; ++i) con_.print(kCursorDown);
    for (int i = 0; i < 7; ++i) con_.print(kCursorRight);
}

void Shell::mainMenu() {
    for (;;) {
        drawMainMenu();
        const std::string key = con_.waitKey();
        if (key == "R" || key == "r") {
            DesignCalculator calculator(con_, values_);
            calculator.run();
        } else if (key == "T" || key == "t") {
            TheoryPages pages(con_);
            pages.showTheory();
        } else if (key == "C" || key == "c") {
            ConstructionNotes notes(con_);
            notes.show();
        } else if (key == "S" || key == "s") {
            SchematicPages pages(con_);
            pages.run();
        } else if (key == "E" || key == "e") {
            closingNotice();
        }
    }
}

void Shell::closingNotice() {
    con_.setWidth(80);
    con_.color(14, 4);
    con_.clear();
    con_.tab(9);
    con_.printLine(">> TESLA PROGRAM ENDED <<");
    con_.printLine("");
    con_.printLine("    THIS PROGRAM HAS BEEN PROVIDED AS");
    con_.printLine("    A PUBLIC SERVICE OF THE COLLECTION");
    con_.printLine("    AT THE ADDRESS BELOW:");
    con_.printLine("");
    static constexpr std::string_view kAddress[] = {
        "KILOVOLT SOFTWORKS",
        "1907 ARCLIGHT AVENUE",
        "SUITE 12",
        "CORONA FALLS, OR 97000",
    };
    for (std::string_view line : kAddress) {
        con_.tab(12);
        con_.printLine(line);
    }
    con_.printLine("");
    con_.printLine("  FOR COMPUTER EQUIPMENT AND SUPPLIES");
    con_.printLine("  CALL OUR BULLETIN BOARD, OPEN DAY");
    con_.printLine("  AND NIGHT: 2400/1200/300 BAUD,");
    con_.printLine("  8 DATA BITS, NO PARITY, 1 STOP BIT");
    con_.printLine("  AT (555) 555-0142.");
    con_.printLine("");
    // The Enter-key symbol: a hooked arrow drawn with line characters.
    con_.printLine("  ONCE CONNECTED, TYPE  SHOP  \xC4\xC4\xD9");
    con_.printLine("");
    con_.printLine("  SEND FOR OUR TERMINAL SOFTWARE BY");
    con_.printLine("  POST: $5 POSTPAID, ANY DISK SIZE.");
    con_.printLine("");
    con_.printLine("       PRESS ANY KEY TO CONTINUE...");
    con_.waitKey();
    con_.endProgram();
}

void Shell::countedDelay(float limit) {
    // A count from 1 to the limit, one pause step each.
    if (limit >= 1) con_.pause(static_cast<int>(std::min(limit, 1e9f)));
}

}  // namespace tc
