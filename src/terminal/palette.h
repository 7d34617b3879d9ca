// The 16 PC text colours in terms a terminal understands: the nearest entries of
// the fixed part of the xterm 256-colour palette, or the 8/16 ANSI colours. Entries
// 0-15 of a 256-colour palette follow the user's theme, so they are never chosen.
// With 8 or 16 colours a pair is chosen as a whole, so that text stays readable on
// its background where the nearest colours alone would not.
#pragma once

namespace tc {

// Red, green, blue 0-255. Named apart from the renderer's Rgb, which is linked into
// the same program: two types of one name there are undefined behaviour.
struct TermRgb {
    int r = 0, g = 0, b = 0;
};

// The PC's own colour c (0-15).
TermRgb pcColour(int c);
// The colour of xterm-256 palette entry n (16-255; the cube and the grey ramp).
TermRgb xterm256Colour(int n);
// The entry 16-255 nearest to PC colour c.
int pcToXterm256(int c);
// The ANSI colour (0-7, or 8-15 for the bright ones) that stands for PC colour c.
int pcToAnsi(int c);

// ANSI colour n (0-15) as xterm shows it by default; most themes stay near it.
TermRgb xtermAnsiColour(int n);
// The contrast of two colours as the ratio of their relative luminances (each plus
// 0.05): 1 for the same colour, 21 for black and white.
double contrast(TermRgb a, TermRgb b);

// What a terminal of 8 or 16 colours is sent for PC colour fg (0-15) on bg (0-7).
// On 8 colours the bright ones are the dark ones in bold. The nearest colours are
// kept where they are readable in xterm's colours and the Linux console's: as
// readable as the PC's own pair, or at a contrast of at least 2, and a bold one
// still visible where bold is only heavier. Elsewhere the foreground is the colour
// nearest to the PC's among those that are.
struct AnsiPair {
    int fg = 7;  // 0-15; 0-7 on 8 colours
    int bg = 0;  // 0-7
    bool bold = false;
    bool operator==(const AnsiPair&) const = default;
};
AnsiPair ansiPairFor(int fg, int bg, int colours);
// The contrast of a pair sent to a terminal that shows the ANSI colours as palette
// does. Bold on 8 colours counts as its bright form, as xterm and the Linux console
// show it; dim: as the plain form, as terminals that only make bold heavier do.
double ansiPairContrast(const AnsiPair& pair, TermRgb (*palette)(int), bool dim = false);
// The ANSI colours as the Linux console shows them: the PC's own.
TermRgb vgaAnsiColour(int n);

}  // namespace tc
