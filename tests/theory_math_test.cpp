// The math pages 5 to 9, cell for cell, whether they follow the theory or are
// repeated on their own from the selection menu.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "harness.h"

namespace tc {
namespace {

constexpr std::string_view kPrompt = ">WHEN READY FOR NEXT PAGE PRESS ANY KEY<";

// A literal at its row and column; colour 0 means the colour of the page's text.
struct At {
    int row;
    int column;
    std::string_view text;
    int colour = 0;
};

std::vector<std::string> glyphs(std::string_view utf8) {
    std::vector<std::string> out;
    for (char ch : utf8) {
        if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80 && !out.empty()) {
            out.back() += ch;
        } else {
            out.emplace_back(1, ch);
        }
    }
    return out;
}

// The screen a table describes, every unlisted cell blank.
std::array<std::vector<std::string>, 25> expectedCells(std::span<const At> table) {
    std::array<std::vector<std::string>, 25> rows;
    for (auto& r : rows) r.assign(40, " ");
    for (const At& a : table) {
        int c = a.column;
        for (const std::string& g : glyphs(a.text)) rows.at(a.row - 1).at(c++ - 1) = g;
    }
    return rows;
}

void expectPage(const Screen& s, std::span<const At> table, int textColour, const char* what) {
    SCOPED_TRACE(what);
    const auto rows = expectedCells(table);
    for (int r = 1; r <= 24; ++r) {
        std::string want;
        for (const std::string& g : rows[r - 1]) want += g;
        EXPECT_EQ(s.rowText(r), want) << "row " << r;
        for (int c = 1; c <= 40; ++c) EXPECT_EQ(s.background(r, c), 7) << r << "," << c;
    }
    for (const At& a : table) {
        const int colour = a.colour ? a.colour : textColour;
        const auto g = glyphs(a.text);
        for (int k = 0; k < static_cast<int>(g.size()); ++k) {
            if (g[k] != " ") {
                EXPECT_EQ(s.foreground(a.row, a.column + k), colour) << a.text;
            }
        }
    }
    EXPECT_EQ(s.row, 24);
    EXPECT_EQ(s.column, 41);
}

// clang-format off
const At kPage5[] = {
    {1, 8, "MATH OF TESLA COIL DESIGN    "},
    {3, 1, " STEP 1: CALCULATE TRANSFORMER"},
    {4, 9, "IMPEDANCE"},
    {5, 25, "VOLTS(E)"},
    {6, 9, "IMPEDANCE(Z) = ----------"},
    {7, 24, "CURRENT(I)"},
    {9, 1, " STEP 2: DETERMINE CAPACITOR VALUE"},
    {10, 23, "1"},
    {11, 9, "C = -----------------------"},
    {12, 13, "2 X PI X Z X F(O.OOOO6)"},
    {13, 9, "(MATCHES IMPEDANCE OF CAPACI-"},
    {14, 10, "TOR WITH THAT OF TRANSFORMER"},
    {15, 10, "AT 6O-HZ)"},
    {16, 9, "NEXT TWO STEPS ESTABLISH REAC-"},
    {17, 9, "TANCE (X) OF CAPACITOR AT DE-"},
    {18, 9, "SIRED OPERATING FREQUENCY AND"},
    {19, 9, "DETERMINE PROPER INDUCTANCE FOR"},
    {20, 9, "THE TESLA COIL PRIMARY WINDING:"},
    {21, 25, "1"},
    {22, 9, "X(C) = -------------------"},
    {23, 16, "2 X PI X C X F(MHZ)"},
    {24, 1, kPrompt, 1},
};

const At kPage6[] = {
    {1, 9, "SET X(L) = X(C)"},
    {3, 30, "X(L)"},
    {4, 9, "INDUCTANCE(L) = ---------------"},
    {5, 25, "2 X PI X F(MHZ)"},
    {6, 1, " STEP 4: DESIGN COIL PRIMARY"},
    {8, 6, "NORMAL HELIX TYPE COIL:"},
    {9, 9, "N - NUMBER OF TURNS"},
    {10, 9, "L - INDUCTANCE (MICROHENRIES)"},
    {11, 9, "R - RADIUS (INCHES)"},
    {12, 9, "H - HEIGHT (INCHES)"},
    {14, 13, "┌──────────────────────────"},
    {15, 1, "            │ L X [(9 X R)  +  (1O X H)]"},
    {16, 9, "N = │ ────────────────────────"},
    {17, 12, "┐│"}, {17, 27, "2"},
    {18, 12, "└┘"}, {18, 26, "R"},
    {20, 6, "FLAT SPIRAL (PANCAKE) COIL:"},
    {24, 1, kPrompt, 1},
};

const At kPage7[] = {
    {1, 8, "TH - THICKNESS OF WINDINGS"},
    {2, 9, "R - INSIDE RADIUS OF PRIMARY"},
    {3, 14, "┌───────"},
    {4, 14, "│   L"},
    {5, 14, "│  ───"},
    {6, 10, "N = │    2"},
    {7, 14, "│  TH"},
    {8, 13, "┐│  ───"},
    {9, 13, "└┘   R"},
    {11, 6, "SINGLE TURN COIL:"},
    {13, 22, "L"},
    {14, 19, "──────"},
    {15, 10, "RADIUS = O.OO13"},
    {16, 19, "──────"},
    {17, 22, "2"},
    {19, 1, " STEP 5: DETERMINE SECONDARY COIL LENGTH"},
    {20, 9, "R - RADIUS OF SECONDARY FORM"},
    {21, 9, "F - DESIRED FREQUENCY (MHZ)"},
    {22, 8, "D1 - INNER DIAM. WIRE (COND.)"},
    {23, 8, "D2 - OUTER DIAM. (COND. + INS.)"},
    {24, 1, kPrompt, 1},
};

const At kPage8[] = {
    {1, 8, "D2 - OUTER DIAM. (COND. + INS.)", 8},
    {2, 1, kPrompt, 1},
    {3, 22, "2 3"},
    {4, 9, "K = 22.26 X F R D1 /  3"},
    {5, 27, "/ D2"},
    {6, 1, " SECONDARY LENGTH ="},
    {8, 13, "┌─"}, {8, 39, "─┐"},
    {9, 9, "┌── │"}, {9, 31, "─4   ┌─  │"},
    {10, 7, "3 │10 │COS(1ArcCos(7.39X1O R │K))│"},
    {11, 1, "  2X1O  │── │    ─"}, {11, 35, "└┘   │"},
    {12, 8, "└┘3K │    3"}, {12, 40, "│"},
    {13, 13, "└─"}, {13, 39, "─┘"},
    {15, 9, "THE EQUATION ASSUMES FREQUENCY"},
    {16, 9, "TO BE IN 75-KHZ TO 85O-KHZ"},
    {17, 9, "(.O75 -.85O-MHZ) RANGE, LENGTH"},
    {18, 9, "APPROXIMATELY TEN TIMES DIA-"},
    {19, 9, "METER, AND DISCHARGE ELECTRODE"},
    {20, 9, "OF THREE-INCH DIAMETER OR LESS."},
    {21, 9, "ACCURACY WILL LESSEN WITH VAL-"},
    {22, 9, "UES BEYOND THESE LIMITS."},
    {24, 1, kPrompt, 1},
};

const At kPage9[] = {
    {1, 1, kPrompt, 1},
    {2, 1, " STEP 3: CAPACITOR CONSTRUCTION"},
    {4, 9, "N - NUMBER OF PLATES"},
    {5, 9, "C - CAPACITANCE (PICOFARADS)"},
    {6, 9, "D - DIELECTRIC THICKNESS (IN.)"},
    {7, 9, "K - DIELECTRIC CONSTANT"},
    {8, 9, "A - AREA (SQ. INCHES)"},
    {10, 9, "USING MULTIPLE PLATES:"},
    {11, 13, "┌"}, {11, 27, "┐"},
    {12, 13, "│    C X D    │"},
    {13, 9, "N = │─────────────│ VOL 2"},
    {14, 13, "│O.224 X K X A│"},
    {15, 13, "└"}, {15, 20, "^"}, {15, 27, "┘"},
    {16, 20, "└─(ROUND TO INTEGER)"},
    {17, 9, "USING TWO PLATES:"},
    {19, 15, "C X D"},
    {20, 9, "A = ─────────"},
    {21, 13, "O.224 X K"},
    {24, 1, kPrompt, 1},
};
// clang-format on

const std::span<const At> kMathPages[] = {kPage5, kPage6, kPage7, kPage8, kPage9};

// The frames at the page prompts, in order, and the selection menus.
std::vector<const Frame*> framesOf(const HeadlessRun& run, Frame::Kind kind) {
    std::vector<const Frame*> out;
    for (const Frame& f : run.frames) {
        if (f.kind == kind) out.push_back(&f);
    }
    return out;
}

TEST(MathPages, FollowingTheTheory) {
    // Main menu, then nine page prompts, then the selection menu.
    const HeadlessRun run = runMainMenu(std::string("t").append(9, ' '));
    const auto prompts = framesOf(run, Frame::Kind::KeyPoll);
    ASSERT_EQ(prompts.size(), 10u);  // the main menu's poll and nine prompts
    for (int p = 0; p < 5; ++p) {
        const std::string what = "page " + std::to_string(p + 5);
        expectPage(prompts[5 + p]->screen, kMathPages[p], 8, what.c_str());
    }
}

TEST(MathPages, RepeatedAloneTheFirstIsGreen) {
    // Through the theory once, then R from the selection menu: five prompts.
    const HeadlessRun run = runMainMenu(std::string("t").append(9, ' ') + "R\r" + "abcde");
    const auto prompts = framesOf(run, Frame::Kind::KeyPoll);
    ASSERT_EQ(prompts.size(), 15u);
    for (int p = 0; p < 5; ++p) {
        const std::string what = "repeated page " + std::to_string(p + 5);
        expectPage(prompts[10 + p]->screen, kMathPages[p], p == 0 ? 2 : 8, what.c_str());
    }
}

TEST(MathPages, RepeatedAfterTheTheoryAgainThePageIsDarkGrey) {
    const std::string pass = std::string(9, ' ');
    const HeadlessRun run = runMainMenu("t" + pass + "T\r" + pass);
    const auto prompts = framesOf(run, Frame::Kind::KeyPoll);
    ASSERT_EQ(prompts.size(), 19u);
    expectPage(prompts[14]->screen, kPage5, 8, "page 5 after T");
}

}  // namespace
}  // namespace tc
