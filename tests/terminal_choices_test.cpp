// What the terminal front-end makes of the terminal it finds: which one it is,
// double-width lines or not, its colours, and the glyphs a terminal outside UTF-8
// is sent.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/cp437.h"
#include "terminal/colour_choice.h"
#include "terminal/narrow_glyphs.h"
#include "terminal/wide_letters.h"

namespace tc {
namespace {

// The terminals as they answered (the secondary device attributes measured in each)
// and the variables they set or pass on: which terminal it is, double-width lines or
// not, and the colours, for a description of 256 colours (xterm-256color and the
// like) unless the case names another.
TEST(TerminalHost, ToldByItsAnswerNotByInheritedVariables) {
    using K = TerminalKind;
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::vector<int> secondary;
        K kind;
        bool wide;
        Colours colours;
        int described = 256;
    };
    const Colours direct = Colours::Direct, x256 = Colours::Xterm256;
    const Case cases[] = {
        {"xterm", {{"XTERM_VERSION", "XTerm(379)"}}, {41, 379, 0}, K::Xterm, true, direct},
        {"xterm -ti vt340", {{"XTERM_VERSION", "XTerm(379)"}}, {19, 379, 0}, K::Xterm, true, direct},
        {"xterm, TERM=xterm (8 colours)", {{"XTERM_VERSION", "XTerm(379)"}}, {41, 379, 0}, K::Xterm, true, direct, 8},
        {"xterm's variable without its version", {{"XTERM_VERSION", "XTerm(379)"}}, {1, 10, 0}, K::Unknown, false, x256},
        {"zutty started from xterm", {{"XTERM_VERSION", "XTerm(379)"}}, {64, 0, 0}, K::Unknown, false, x256},
        {"xterm started from GNOME Terminal", {{"XTERM_VERSION", "XTerm(379)"}, {"VTE_VERSION", "7600"}, {"COLORTERM", "truecolor"}}, {41, 379, 0}, K::Xterm, true, direct},
        {"xterm started from a tmux pane", {{"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/tmp/t,1,0"}}, {41, 379, 0}, K::Xterm, true, direct},
        {"GNOME Terminal started from xterm", {{"XTERM_VERSION", "XTerm(379)"}, {"VTE_VERSION", "7600"}}, {65, 7600, 1}, K::Vte, false, direct},
        {"Konsole", {{"KONSOLE_VERSION", "221203"}, {"COLORTERM", "truecolor"}}, {1, 115, 0}, K::Konsole, true, direct},
        {"st started from Konsole", {{"KONSOLE_VERSION", "221203"}}, {}, K::Unknown, false, x256},
        {"urxvt started from Konsole", {{"KONSOLE_VERSION", "221203"}}, {85, 95, 0}, K::Urxvt, false, direct, 88},
        {"foot started from Konsole", {{"KONSOLE_VERSION", "221203"}, {"TERM", "foot"}}, {1, 11301, 0}, K::Foot, false, direct},
        {"kitty", {{"TERM", "xterm-kitty"}, {"KONSOLE_VERSION", "1"}}, {1, 4000, 26}, K::Kitty, false, direct},
        {"mlterm, TERM=mlterm (8 colours)", {{"MLTERM", "3.9.3"}}, {24, 279, 0}, K::Mlterm, true, direct, 8},
        {"Alacritty", {{"ALACRITTY_WINDOW_ID", "1"}}, {0, 1700, 1}, K::Alacritty, false, direct},
        {"qterminal", {{"COLORTERM", "truecolor"}}, {0, 115, 0}, K::QTermWidget, false, direct},
        {"cool-retro-term", {}, {0, 115, 0}, K::QTermWidget, false, x256},
        {"tmux", {{"TMUX", "/tmp/t,1,0"}, {"KONSOLE_VERSION", "1"}}, {84, 0, 0}, K::Tmux, false, x256},
        {"tmux in a terminal of 24-bit colours", {{"TMUX", "/tmp/t,1,0"}, {"COLORTERM", "truecolor"}}, {84, 0, 0}, K::Tmux, false, direct},
        {"screen", {{"STY", "1.pts-1"}, {"XTERM_VERSION", "XTerm(379)"}, {"COLORTERM", "truecolor"}}, {83, 40900, 0}, K::Screen, false, x256},
        {"st", {{"COLORTERM", "truecolor"}}, {}, K::Unknown, false, direct},
        {"Eterm (8 colours)", {}, {}, K::Unknown, false, Colours::Ansi8, 8},
        {"macOS Terminal", {{"TERM_PROGRAM", "Apple_Terminal"}}, {1, 95, 0}, K::AppleTerminal, true, x256},
        {"iTerm2", {{"TERM_PROGRAM", "iTerm.app"}}, {0, 95, 0}, K::Unknown, false, x256},
        {"Windows Terminal", {{"WT_SESSION", "0f3c"}}, {0, 10, 1}, K::WindowsTerminal, true, direct},
        {"the Linux console (8 colours)", {{"TERM", "linux"}}, {}, K::Unknown, false, Colours::Ansi8, 8},
        {"NO_COLOR in xterm", {{"XTERM_VERSION", "XTerm(379)"}, {"NO_COLOR", "1"}}, {41, 379, 0}, K::Xterm, true, Colours::None},
        {"vt100 (no colours)", {{"XTERM_VERSION", "XTerm(379)"}}, {41, 379, 0}, K::Xterm, true, Colours::None, -1},
        {"nothing known", {}, {}, K::Unknown, false, x256},
    };
    for (const Case& c : cases) {
        const EnvLookup env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const TerminalKind kind = identifyTerminal(c.secondary, env);
        EXPECT_EQ(terminalName(kind), terminalName(c.kind)) << c.name;
        EXPECT_EQ(useWideLetters(WideLetters::Auto, kind), c.wide) << c.name;
        EXPECT_TRUE(useWideLetters(WideLetters::Always, kind)) << c.name;
        EXPECT_FALSE(useWideLetters(WideLetters::Never, kind)) << c.name;
        EXPECT_EQ(useWideLetters(WideLetters::Auto, WideLetterSigns{env, c.secondary}), c.wide) << c.name;
        EXPECT_EQ(static_cast<int>(chooseColours({kind, env, c.described, false})),
                  static_cast<int>(c.colours))
            << c.name;
    }
    // A description that says it has 24-bit colour (RGB, Tc, or a -direct one).
    EXPECT_EQ(chooseColours({K::Unknown, {}, 256, true}), Colours::Direct);
    EXPECT_EQ(chooseColours({K::Unknown, {}, 0x1000000, false}), Colours::Direct);
    EXPECT_EQ(chooseColours({K::Unknown, {}, 16, false}), Colours::Ansi16);
    EXPECT_EQ(xtermVersionOf("XTerm(379)"), 379);
    EXPECT_EQ(xtermVersionOf("XTerm-322"), 322);
    EXPECT_EQ(xtermVersionOf(nullptr), 0);
    EXPECT_EQ(wideLettersNamed("always"), WideLetters::Always);
    EXPECT_EQ(wideLettersNamed("never"), WideLetters::Never);
    EXPECT_EQ(wideLettersNamed("auto"), WideLetters::Auto);
    EXPECT_EQ(wideLettersNamed("sometimes"), std::nullopt);
}

TEST(NarrowGlyphs, LinesThroughTheLineDrawingSetTheRestAsAscii) {
    struct Case {
        std::uint8_t cp437;
        char acs, ascii;
    };
    const Case cases[] = {
        {0xC4, 'q', '+'}, {0xCD, 'q', '+'}, {0xB3, 'x', '+'}, {0xDA, 'l', '+'}, {0xBB, 'k', '+'},
        {0xC0, 'm', '+'}, {0xD9, 'j', '+'}, {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC2, 'w', '+'},
        {0xCA, 'v', '+'}, {0xC5, 'n', '+'}, {0xD8, 'n', '+'}, {0xDB, '0', '#'}, {0xB2, 'a', '#'},
        {0xB0, 'h', '#'}, {0xF8, 'f', 'o'}, {0xF9, '~', '.'}, {0xE3, '{', 'p'}, {0x82, 0, 'e'},
        {0xE6, 0, 'u'},   {0xAB, 0, '%'},   {'A', 0, 'A'},
    };
    for (const Case& c : cases) {
        const NarrowGlyph g = narrowGlyph(cp437ToUnicode(c.cp437));
        EXPECT_EQ(g.acs, c.acs) << int{c.cp437};
        if (c.acs == 0) {
            EXPECT_EQ(g.ascii, c.ascii) << int{c.cp437};
        }
    }
    // Every glyph of the character set has an ASCII stand-in.
    for (int c = 0; c < 256; ++c) {
        const NarrowGlyph g = narrowGlyph(cp437ToUnicode(static_cast<std::uint8_t>(c)));
        EXPECT_TRUE(g.acs != 0 || (g.ascii >= ' ' && g.ascii < 0x7F && g.ascii != '?') || c == '?' || c == 0xA8)  // ¿ is a question mark
            << c;
    }
    // The pixel screen's dots, by how many there are.
    EXPECT_EQ(narrowGlyph(U'\u2800').ascii, ' ');
    EXPECT_EQ(narrowGlyph(U'\u2801').ascii, '.');
    EXPECT_EQ(narrowGlyph(U'\u2807').ascii, ':');
    EXPECT_EQ(narrowGlyph(U'\u28FF').ascii, '#');
}

// The pixel screen's dots for a terminal that would take braille from another font:
// a star a middle dot, more the quadrant block of the quarters lit.
TEST(NarrowGlyphs, DotsInGlyphsEveryMonospaceFontHas) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'\u2800', U' '},       {U'\u2801', U'\u00B7'}, {U'\u2880', U'\u00B7'},  // a star, any dot
        {U'\u2809', U'\u00B7'}, {U'\u28FF', U'\u2588'}, {U'\u281B', U'\u2580'},  // 1 4 | all | 1 2 4 5
        {U'\u28E4', U'\u2584'}, {U'\u2847', U'\u258C'}, {U'\u28B8', U'\u2590'},  // 3 6 7 8 | 1 2 3 7 | 4 5 6 8
        {U'\u2807', U'\u258C'}, {U'\u2823', U'\u259A'}, {U'\u285C', U'\u259E'},  // 1 2 3 | 1 2 6 | 3 4 5 7
        {U'\u281F', U'\u259B'}, {U'\u283C', U'\u259F'}, {U'A', U'A'}, {U'\u2500', U'\u2500'},  // 1-5 | 3-6
    };
    for (const auto& [braille, shown] : cases) {
        EXPECT_EQ(monospaceDots(braille), shown) << std::hex << static_cast<unsigned>(braille);
    }
}

}  // namespace
}  // namespace tc
