// Which terminal the program is shown in, told by what it answers at start (its
// secondary device attributes, CSI > kind ; version ; ... c), not by variables it
// may have inherited from the terminal it was started from: a variable counts only
// where the answer agrees with it. What each one is known to do is one table here;
// wide_letters and colour_choice decide with it and the user's choices.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace tc {

enum class TerminalKind {
    Unknown,  // no answer, or one of no terminal known here
    Xterm,
    Konsole,
    Vte,  // GNOME Terminal, Terminator, Tilix, xfce4-terminal, ...
    Kitty,
    Mlterm,
    Urxvt,
    Alacritty,
    Foot,
    QTermWidget,  // qterminal, cool-retro-term (an old Konsole's answer, 0 not 1)
    WindowsTerminal,
    AppleTerminal,
    Tmux,
    Screen,
};

// An environment variable's value (nullptr: unset).
using EnvLookup = std::function<const char*(const char*)>;
// The variable is set to something.
bool envSet(const EnvLookup& env, const char* name);

// secondary: the parameters of the secondary device attributes, empty without an
// answer.
TerminalKind identifyTerminal(const std::vector<int>& secondary, const EnvLookup& env);

// What a terminal is known to do, once told by its answer.
struct TerminalTraits {
    bool doubleWidthLines = false;  // draws ESC # 6 lines two columns a cell
    bool trueColour = false;        // draws ESC [ 38 ; 2 ; R ; G ; B m exactly
    bool cursorStyle = false;       // takes the xterm cursor-style sequence
    // paints the cell right of a sixel image in its own background, whatever the cell
    // held: that cell is sent again after each image that ends beside it
    bool blanksBesideImage = false;
    // draws a glyph its font lacks (braille: most monospace fonts have none) at the
    // width of the font it takes it from, moving the rest of the row: the pixel
    // screen's dots go out as glyphs every monospace font has
    bool fallbackGlyphsShiftRow = false;
};
TerminalTraits traitsOf(TerminalKind kind);

// A short name, for messages and tests.
std::string_view terminalName(TerminalKind kind);

// The version number in XTERM_VERSION (XTerm(379) -> 379), 0 without one.
int xtermVersionOf(const char* value);

}  // namespace tc
