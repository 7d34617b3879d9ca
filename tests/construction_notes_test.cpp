// The construction notes, read at each of their ten prompts: what stands on every
// row, where the prompts land, and the way back to the main menu.
#include "reference/construction_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "shell/shell.h"

namespace tc {
namespace {

constexpr std::string_view kPrompt = " >WHEN READY FOR NEXT PAGE PUSH 'RET'? ";

// From the main menu, as the title sequence leaves the screen.
HeadlessRun fromMainMenu(std::string_view script) {
    return runHeadless(script, [](Console& c) {
        c.keyLineOff();
        c.setWidth(40);
        c.clear();
        Shell(c).mainMenu();
    });
}

// A key, then n Enters (appended: g++ 12 -O3 warns falsely on "c" + std::string).
std::string keyThenEnters(char key, int n) {
    return std::string(1, key).append(static_cast<std::size_t>(n), '\r');
}

std::vector<Screen> promptScreens(const HeadlessRun& run) {
    std::vector<Screen> out;
    for (const Frame& f : run.frames) {
        if (f.kind == Frame::Kind::LineEntry) out.push_back(f.screen);
    }
    return out;
}

bool blankAt(const Screen& s, int r, int c) {
    return s.text(r, c, 1) == " ";
}

// What a run of rows holds. Paragraph rows: the first from `column`, starting
// with `text` and running to column 39 or 40; full rows of 40 characters; a last
// row that is shorter. Head: a paragraph's first rows (it goes on after the
// prompt); tail: the rest of one begun on the page before.
enum class Shape { Literal, Prompt, Paragraph, Head, Tail, FullRows, Blank };

struct Rows {
    int from, to;
    Shape shape;
    int column = 1;
    std::string_view text{};
    std::string_view lastEnds{};  // what the last row ends with, where it matters
};

Rows literal(int row, int column, std::string_view text) {
    return {row, row, Shape::Literal, column, text};
}
Rows prompt(int row = 24) {
    return {row, row, Shape::Prompt, 1, kPrompt};
}
Rows para(int from, int to, int column, std::string_view begins, std::string_view ends = {}) {
    return {from, to, Shape::Paragraph, column, begins, ends};
}
Rows head(int from, int to, int column, std::string_view begins) {
    return {from, to, Shape::Head, column, begins};
}
Rows tail(int from, int to, std::string_view ends = {}) {
    return {from, to, Shape::Tail, 1, {}, ends};
}
Rows fullRows(int from, int to) {
    return {from, to, Shape::FullRows};
}
Rows blank(int from, int to) {
    return {from, to, Shape::Blank};
}

void expectFirstRow(const Screen& s, int r, int column, std::string_view begins) {
    for (int c = 1; c < column; ++c)
        EXPECT_TRUE(blankAt(s, r, c)) << "row " << r << " column " << c;
    EXPECT_EQ(s.text(r, column, static_cast<int>(begins.size())), begins) << "row " << r;
    EXPECT_FALSE(blankAt(s, r, 39)) << "first row " << r << " stops short";
}

void expectFullRow(const Screen& s, int r) {
    EXPECT_FALSE(blankAt(s, r, 1) || blankAt(s, r, 40))
        << "row " << r << " is not full: '" << s.rowText(r) << "'";
}

void expectLastRow(const Screen& s, int r, std::string_view ends) {
    const std::string t = test::trimmed(s, r);
    EXPECT_FALSE(blankAt(s, r, 1)) << "row " << r;
    EXPECT_TRUE(blankAt(s, r, 40)) << "last row " << r << " is full";
    if (!ends.empty()) {
        EXPECT_TRUE(t.ends_with(ends)) << "row " << r << ": '" << t << "'";
    }
}

void expectRows(const Screen& s, const Rows& rows) {
    switch (rows.shape) {
        case Shape::Literal:
        case Shape::Prompt: {
            const std::string want = std::string(static_cast<std::size_t>(rows.column - 1), ' ') +
                                     std::string(rows.text);
            EXPECT_EQ(s.rowText(rows.from), test::padded(want)) << "row " << rows.from;
            break;
        }
        case Shape::Paragraph:
        case Shape::Head:
            expectFirstRow(s, rows.from, rows.column, rows.text);
            for (int r = rows.from + 1; r < rows.to; ++r) expectFullRow(s, r);
            if (rows.to > rows.from) {
                if (rows.shape == Shape::Head) {
                    expectFullRow(s, rows.to);
                } else {
                    expectLastRow(s, rows.to, rows.lastEnds);
                }
            }
            break;
        case Shape::Tail:
            for (int r = rows.from; r < rows.to; ++r) expectFullRow(s, r);
            expectLastRow(s, rows.to, rows.lastEnds);
            break;
        case Shape::FullRows:
            for (int r = rows.from; r <= rows.to; ++r) expectFullRow(s, r);
            break;
        case Shape::Blank:
            for (int r = rows.from; r <= rows.to; ++r)
                EXPECT_EQ(test::trimmed(s, r), "") << "row " << r;
            break;
    }
}

// The ten pages as each prompt finds them.
const std::vector<std::vector<Rows>>& pages() {
    static const std::vector<std::vector<Rows>> kPages = {
        {literal(1, 11, "CONSTRUCTION NOTES"), literal(2, 1, " 1. PRIMARY COIL"),
         para(3, 12, 5, "IN COMMON (HELICAL)  COILS, PRIMARY"),
         para(13, 20, 5, "WIRE SIZE ISN'T CRITICAL, BUT SINCE", ":"),
         literal(21, 4, "UNDER 1 KVA (KW) INPUT TAN #8 WIRE"),
         literal(22, 1, "  1-5 KVA INPUT - 1/4'' COPPER TUBING"),
         literal(23, 1, "  OVER 5 KVA INPUT - 1/2'' COPPER PIPE"), prompt()},
        {fullRows(1, 2), para(3, 15, 5, "SINCE  WIRE  SURFACE AREA IS OF"), blank(16, 23),
         prompt()},
        {literal(1, 1, " 2. SECONDARY COIL"), para(2, 21, 5, "AS WITH THE PRIMARY, THE GOAL IS TO"),
         head(22, 23, 1, "     MANY INSULATING MATERIALS HAVE BEEN"), prompt()},
        {tail(1, 5), para(6, 18, 5, "WIRE GAUGE AND  SPACING  ARE"),
         literal(19, 4, "SUGGESTED SECONDARY WIRE SIZES:"), literal(20, 8, "25O-5OO W INPUT - #28"),
         literal(21, 11, "1-2 KW - #24-#2O"), literal(22, 11, "3-4 KW - #18-#16"),
         literal(23, 8, "ABOVE 4 KW - #14-#1O"), prompt()},
        {para(1, 11, 5, "THE  DISCHARGE  ELECTRODE ATOP"), blank(12, 13),
         literal(14, 1, " 3. SPARK GAP & TRANSFORMER"),
         para(15, 21, 5, "SMALL COILS  (UNDER 1 KW)"),
         head(22, 23, 5, "LARGER  COILS OR  THOSE USING"), prompt()},
        {tail(1, 15), para(16, 21, 1, "     A QUENCHED GAP IS MADE FROM"),
         head(22, 23, 5, "FOR USER SAFETY,"), prompt()},
        {prompt(1), tail(2, 4), head(5, 15, 5, "BALL ELECTRODES  ARE LESS"),
         literal(16, 1, " 4. CAPACITOR"), head(17, 23, 5, "THE ESSENTIAL CAPACITOR CONSISTS OF"),
         prompt()},
        {tail(1, 13), head(14, 23, 5, "CAPACITORS USED  IN TESLA  PROJECTS"), prompt()},
        {tail(1, 10, ":"),
         blank(11, 11),
         literal(12, 1, "    ┌─┤├────┤├──┐               ││"),
         literal(13, 1, "   ─┤           ├─    EQUALS ───┤├────"),
         literal(14, 1, "    └─┤├────┤├──┘               ││"),
         literal(15, 1, " 4 X .O25UF/1O,OOOV      .O25UF/2O,OOOV"),
         para(16, 18, 5, "CAPACITORS HAVE SPECIAL SAFETY", ":"),
         para(19, 22, 5, "A. ALWAYS TURN"),
         head(23, 23, 5, "B. OVERHEATING SIGNALS FAILURE,"),
         {24, 24, Shape::Prompt, 1, kPrompt.substr(1)}},
        {tail(1, 5), para(6, 14, 5, "C. OIL CAPACITORS CAN RUPTURE,"), blank(15, 23), prompt()},
    };
    return kPages;
}

TEST(ConstructionNotes, EachPromptShowsItsPage) {
    const auto screens = promptScreens(fromMainMenu(keyThenEnters('c', 10)));
    ASSERT_EQ(screens.size(), 10u);
    for (std::size_t p = 0; p < screens.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Screen& s = screens[p];
        std::vector<int> covered(25, 0);
        for (const Rows& rows : pages()[p]) {
            expectRows(s, rows);
            for (int r = rows.from; r <= rows.to; ++r) ++covered[r];
            for (int r = rows.from; r <= rows.to; ++r) {
                for (int c = 1; c <= 40; ++c) {
                    if (rows.shape == Shape::Blank || blankAt(s, r, c)) continue;
                    EXPECT_EQ(s.foreground(r, c), rows.shape == Shape::Prompt ? 1 : 8)
                        << "row " << r << " column " << c;
                }
            }
        }
        for (int r = 1; r <= 24; ++r) {
            EXPECT_EQ(covered[r], 1) << "row " << r << " in the page table";
            for (int c = 1; c <= 40; ++c) EXPECT_EQ(s.background(r, c), 7) << r << "," << c;
            for (char ch : s.rowText(r)) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << "row " << r;
        }
        EXPECT_EQ(test::trimmed(s, 25), "");
        EXPECT_EQ(s.row, 24);
        EXPECT_EQ(s.column, p == 8 ? 39 : 40);
    }
}

TEST(ConstructionNotes, TenEntersLeadBackToTheMainMenu) {
    const HeadlessRun nine = fromMainMenu(keyThenEnters('c', 9));
    ASSERT_EQ(promptScreens(nine).size(), 10u);
    EXPECT_EQ(nine.last().kind, Frame::Kind::LineEntry) << "the tenth prompt still waits";

    const HeadlessRun ten = fromMainMenu(keyThenEnters('C', 10));
    EXPECT_EQ(promptScreens(ten).size(), 10u);
    const Frame& menu = ten.last();
    EXPECT_EQ(menu.kind, Frame::Kind::KeyPoll);
    EXPECT_EQ(test::trimmed(menu.screen, 4), "   T E S L A   C O I L   D E S I G N");
    EXPECT_EQ(test::trimmed(menu.screen, 12), "        CONSTRUCTION NOTES");
}

TEST(ConstructionNotes, ThirdRowOfTheFormsParagraphScrollsAwayBeforePageFour) {
    // Page 4 holds 24 rows of text, one more than fits above its prompt.
    const auto steps = ConstructionNotes::steps();
    std::size_t first = 0;
    while (first < steps.size() &&
           steps[first].text != "     MANY INSULATING MATERIALS HAVE BEEN") {
        ++first;
    }
    ASSERT_LT(first + 8, steps.size());
    ASSERT_EQ(steps[first + 2].op, PrintStep::Op::ReturnKeyBreak);
    const std::string_view third = steps[first + 3].text;
    ASSERT_EQ(third.size(), 40u);

    const auto screens = promptScreens(fromMainMenu(keyThenEnters('c', 10)));
    ASSERT_EQ(screens.size(), 10u);
    for (int r = 1; r <= 5; ++r) {
        const PrintStep& row = steps[first + 3 + static_cast<std::size_t>(r)];
        EXPECT_EQ(test::trimmed(screens[3], r), row.text) << "page 4 row " << r;
    }
    EXPECT_EQ(steps[first + 8].op, PrintStep::Op::Line);
    for (const Screen& s : screens) {
        for (int r = 1; r <= 25; ++r) EXPECT_NE(s.rowText(r), third);
    }
}

TEST(ConstructionNotes, PageNinePromptSplitsAfterItemBFirstRow) {
    const auto screens = promptScreens(fromMainMenu(keyThenEnters('c', 8)));
    ASSERT_EQ(screens.size(), 9u);
    const Screen& s = screens[8];
    // item B's first row: columns 5 to 39; the prompt's blank in column 40
    EXPECT_FALSE(blankAt(s, 23, 39));
    EXPECT_TRUE(blankAt(s, 23, 40));
    EXPECT_EQ(s.foreground(23, 39), 8);
    EXPECT_EQ(s.foreground(23, 40), 1);
    EXPECT_EQ(s.text(24, 1, 38), ">WHEN READY FOR NEXT PAGE PUSH 'RET'? ");
    EXPECT_EQ(s.foreground(24, 1), 1);
    EXPECT_EQ(s.column, 39);
}

TEST(ConstructionNotes, DrawingColumns) {
    const auto screens = promptScreens(fromMainMenu(keyThenEnters('c', 8)));
    ASSERT_EQ(screens.size(), 9u);
    const Screen& s = screens[8];
    struct Cell {
        int row, column;
        std::string_view text;
    };
    const Cell cells[] = {
        {12, 5, "┌"},
        {12, 7, "┤├"},
        {12, 13, "┤├"},
        {12, 17, "┐"},
        {12, 33, "││"},
        {13, 4, "─┤"},
        {13, 17, "├─"},
        {13, 23, "EQUALS"},
        {13, 30, "───┤├────"},
        {14, 5, "└"},
        {14, 7, "┤├"},
        {14, 13, "┤├"},
        {14, 17, "┘"},
        {14, 33, "││"},
        {15, 2, "4 X .O25UF/1O,OOOV"},
        {15, 26, ".O25UF/2O,OOOV"},
    };
    for (const Cell& c : cells) {
        int n = 0;
        for (unsigned char ch : c.text) n += (ch & 0xC0) != 0x80;
        EXPECT_EQ(s.text(c.row, c.column, n), c.text) << c.row << "," << c.column;
    }
}

TEST(ConstructionNotes, TypedTextIsEchoedInBlueAndIgnored) {
    const auto plain = promptScreens(fromMainMenu(keyThenEnters('c', 10)));
    std::string script = "c";
    for (int i = 0; i < 10; ++i) script += "x\r";
    const auto typed = promptScreens(fromMainMenu(script));
    ASSERT_EQ(plain.size(), 10u);
    ASSERT_EQ(typed.size(), 20u);  // a frame at each prompt and one after the x
    for (std::size_t p = 0; p < plain.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Screen& before = typed[2 * p];
        const Screen& after = typed[2 * p + 1];
        const int column = plain[p].column;
        EXPECT_EQ(after.text(24, column, 1), "x");
        EXPECT_EQ(after.foreground(24, column), 1);
        // the page itself is the same as without typing (page 7 shows the x of page 6)
        for (int r = p == 6 ? 2 : 1; r <= 24; ++r)
            EXPECT_EQ(before.rowText(r), plain[p].rowText(r));
    }
    EXPECT_EQ(test::trimmed(typed[12], 1), std::string(kPrompt) + "x");
}

}  // namespace
}  // namespace tc
