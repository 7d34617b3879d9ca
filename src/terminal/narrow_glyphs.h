// The screen's glyphs for a terminal whose locale is not UTF-8: lines, corners and
// blocks through the terminal's line-drawing set (terminfo acsc, which ncurses
// replaces by ASCII where a terminal has no such set), every other glyph as the
// nearest ASCII character, so that nothing goes out that the locale cannot show.
#pragma once

namespace tc {

struct NarrowGlyph {
    char acs = 0;    // the line-drawing character's letter (as in acsc), 0 for none
    char ascii = '?';
};

// For a glyph of the screen (a code page 437 glyph, a braille cell of the pixel
// screen, or one of the strokes that run on through a doubled cell).
NarrowGlyph narrowGlyph(char32_t glyph);

// A braille cell of the pixel screen in glyphs every monospace font has, for a
// terminal that draws braille from another font and moves the rest of the row with
// it: one or two dots (a star) as a middle dot, more as the quadrant block of the
// cell's lit quarters. Any other glyph as it is.
char32_t monospaceDots(char32_t glyph);

}  // namespace tc
