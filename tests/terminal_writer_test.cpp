// What the screen writer sends a terminal: the colours in the form every 24-bit
// terminal reads, and few bytes for a small change, double-width lines among them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "terminal/screen_writer.h"
#include "terminal/terminal_grid.h"

namespace tc {
namespace {

// An xterm's strings, as its description has them.
TerminalStrings xtermStrings() {
    TerminalStrings t;
    t.cup = "\x1b[%i%p1%d;%p2%dH";
    t.csr = "\x1b[%i%p1%d;%p2%dr";
    t.ind = "\n";
    t.clear = "\x1b[H\x1b[2J";
    t.sgr0 = "\x1b(B\x1b[m";
    t.bold = "\x1b[1m";
    t.blink = "\x1b[5m";
    t.rev = "\x1b[7m";
    t.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    t.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    t.op = "\x1b[39;49m";
    t.autoMargins = true;
    t.lateWrap = true;
    t.colours = 256;
    return t;
}

Screen textScreen(int width, std::uint8_t attr) {
    Screen s;
    s.width = width;
    for (Cell& c : s.cells) c = Cell{' ', attr};
    return s;
}

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

std::vector<bool> wideRowsOf(const Screen& screen, int rows, int cols) {
    const Viewport v = viewportFor(screen, rows, cols);
    std::vector<bool> wide(static_cast<std::size_t>(rows), false);
    for (int r = 1; r <= kRows; ++r) {
        if (v.termRow[r] >= 0) wide[static_cast<std::size_t>(v.termRow[r])] = true;
    }
    return wide;
}

// Every PC colour as its own 24 bits, black as 0 0 0 (not the theme's colour 0, which
// a description's form sends for numbers below 8), with semicolons.
TEST(ScreenWriter, TrueColoursInTheFormAllTerminalsRead) {
    const int rgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                            {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                            {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                            {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int c = 0; c < 16; ++c) {
        ScreenWriter w(xtermStrings(), Colours::Direct, true);
        TermGrid g;
        g.rows = 1;
        g.cols = 1;
        g.cells = {
            TermCell{U'A', static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c & 7), false}};
        const std::string out = w.update(g, {false});
        const std::string fg = "38;2;" + std::to_string(rgb[c][0]) + ";" +
                               std::to_string(rgb[c][1]) + ";" + std::to_string(rgb[c][2]);
        const int b = c & 7;
        const std::string bg = "48;2;" + std::to_string(rgb[b][0]) + ";" +
                               std::to_string(rgb[b][1]) + ";" + std::to_string(rgb[b][2]);
        EXPECT_NE(out.find("\x1b[" + fg + ";" + bg + "m"), std::string::npos) << c << ": " << out;
        EXPECT_EQ(out.find(':'), std::string::npos) << c;
        EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[[34][0-7]m")))
            << c << ": a theme colour";
    }
}

// The 40-column menu on double-width lines: the lines' widths go out once, then a
// typed character costs a cursor movement and the character; after a resize or a
// stop (the terminal's lines unknown) all of them again; after a scroll only the
// row that came in.
TEST(ScreenWriter, LineWidthsOnlyWhereTheyChange) {
    ScreenWriter w(xtermStrings(), Colours::Direct, true);
    Screen s = textScreen(40, 0x17);
    for (int r = 1; r <= 24; ++r) {
        const std::string text = "LINE " + std::to_string(r) + " OF TEXT";
        for (std::size_t i = 0; i < text.size(); ++i)
            s.at(r, 1 + static_cast<int>(i)).ch = static_cast<std::uint8_t>(text[i]);
    }
    const auto wide = wideRowsOf(s, 25, 100);
    const std::string first = w.update(composeGrid(s, 25, 100, true), wide);
    EXPECT_EQ(count(first, "\x1b#6"), 25u);
    EXPECT_EQ(w.wideRows().size(), 25u);
    // Nothing is written past the half of a wide row's columns that it shows.
    std::smatch m;
    for (auto it = first.cbegin();
         std::regex_search(it, first.cend(), m, std::regex("\x1b\\[(\\d+);(\\d+)H"));
         it = m.suffix().first) {
        EXPECT_LE(std::stoi(m[2]), 50) << first;
    }

    s.at(25, 1).ch = 'X';
    const std::string typed = w.update(composeGrid(s, 25, 100, true), wide);
    EXPECT_EQ(count(typed, "\x1b#6"), 0u);
    // ESC [ 25 ; 6 H, the blue background back (the margin's black was the last), X.
    EXPECT_LE(typed.size(), 24u) << testing::PrintToString(typed);

    w.forget();
    EXPECT_EQ(count(w.update(composeGrid(s, 25, 100, true), wide), "\x1b#6"), 25u);

    // Rows 1 to 24 scroll up: row 24 comes in single-width, and only it is made wide.
    for (int r = 1; r < 24; ++r) {
        for (int c = 1; c <= 40; ++c) s.at(r, c) = s.at(r + 1, c);
    }
    for (int c = 1; c <= 40; ++c) s.at(24, c).ch = c < 5 ? 'N' : ' ';
    const std::string scrolled = w.update(composeGrid(s, 25, 100, true), wide);
    EXPECT_NE(scrolled.find("\x1b[1;24r"), std::string::npos) << testing::PrintToString(scrolled);
    EXPECT_EQ(count(scrolled, "\x1b#6"), 1u);
    EXPECT_LT(scrolled.size(), 120u);
    // Made single-width again where the screen has them no more.
    Screen eighty = textScreen(80, 0x07);
    const std::string narrow =
        w.update(composeGrid(eighty, 25, 100, false), std::vector<bool>(25, false));
    EXPECT_EQ(count(narrow, "\x1b#5"), 25u);
    EXPECT_TRUE(w.wideRows().empty());
}

// A terminal that scrolls when its last cell is written (auto margins without the
// late wrap): that cell is left alone.
TEST(ScreenWriter, LastCellLeftWhereWritingItWouldScroll) {
    TerminalStrings t = xtermStrings();
    t.lateWrap = false;
    ScreenWriter w(t, Colours::Xterm256, true);
    TermGrid g;
    g.rows = 2;
    g.cols = 3;
    g.cells.assign(6, TermCell{U'x', 7, 0, false});
    const std::string out = w.update(g, {false, false});
    EXPECT_EQ(count(out, "x"), 5u) << testing::PrintToString(out);
    ScreenWriter late(xtermStrings(), Colours::Xterm256, true);
    EXPECT_EQ(count(late.update(g, {false, false}), "x"), 6u);
}

// A cell the terminal painted over (beside an image) sent again as it was, between
// the cursor saved and restored: afterwards the writer takes the colours, character
// set and cursor of the saved place for those in force, as the terminal does.
TEST(ScreenWriter, CellSentAgainBetweenASavedAndRestoredCursor) {
    ScreenWriter w(xtermStrings(), Colours::Direct, true);
    TermGrid g;
    g.rows = 2;
    g.cols = 4;
    g.cells.assign(8, TermCell{U'a', 7, 0, false});
    g.at(1, 0) = TermCell{U'\u2500', 15, 1, false};  // a line, white on blue
    w.update(g, {false, false});  // the last cell written grey on black
    EXPECT_EQ(w.moveTo(0, 1), "\x1b[1;2H");
    std::string out = w.saveCursor();
    out += w.redraw(1, 0);
    out += w.restoreCursor();
    EXPECT_EQ(out, "\x1b" "7\x1b[2;1H\x1b[38;2;255;255;255;48;2;0;0;170m\u2500\x1b" "8")
        << testing::PrintToString(out);
    // Grey on black again at the saved place: a cell changed there needs no colour
    // and no move.
    g.at(0, 1).ch = U'b';
    EXPECT_EQ(w.update(g, {false, false}), "b");
}

}  // namespace
}  // namespace tc
