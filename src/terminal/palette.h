// The 16 PC text colours in terms a terminal understands: the nearest entries of
// the fixed part of the xterm 256-colour palette, or the 8/16 ANSI colours. Entries
// 0-15 of a 256-colour palette follow the user's theme, so they are never chosen.
#pragma once

namespace tc {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The PC's own colour c (0-15).
Rgb pcColour(int c);
// The colour of xterm-256 palette entry n (16-255; the cube and the grey ramp).
Rgb xterm256Colour(int n);
// The entry 16-255 nearest to PC colour c.
int pcToXterm256(int c);
// The ANSI colour (0-7, or 8-15 for the bright ones) that stands for PC colour c.
int pcToAnsi(int c);

}  // namespace tc
