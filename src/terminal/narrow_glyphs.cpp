#include "terminal/narrow_glyphs.h"

#include <bit>

namespace tc {

namespace {

// The arms of a box-drawing character, single or double alike.
enum Arm : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

unsigned armsOf(char32_t c) {
    switch (c) {
        case U'\u2500': case U'\u2550': return kLeft | kRight;
        case U'\u2502': case U'\u2551': return kUp | kDown;
        case U'\u250C': case U'\u2552': case U'\u2553': case U'\u2554': return kDown | kRight;
        case U'\u2510': case U'\u2555': case U'\u2556': case U'\u2557': return kDown | kLeft;
        case U'\u2514': case U'\u2558': case U'\u2559': case U'\u255A': return kUp | kRight;
        case U'\u2518': case U'\u255B': case U'\u255C': case U'\u255D': return kUp | kLeft;
        case U'\u251C': case U'\u255E': case U'\u255F': case U'\u2560': return kUp | kDown | kRight;
        case U'\u2524': case U'\u2561': case U'\u2562': case U'\u2563': return kUp | kDown | kLeft;
        case U'\u252C': case U'\u2564': case U'\u2565': case U'\u2566': return kDown | kLeft | kRight;
        case U'\u2534': case U'\u2567': case U'\u2568': case U'\u2569': return kUp | kLeft | kRight;
        case U'\u253C': case U'\u256A': case U'\u256B': case U'\u256C':
            return kUp | kDown | kLeft | kRight;
        default: return 0;
    }
}

char acsOfArms(unsigned arms) {
    switch (arms) {
        case kLeft | kRight: return 'q';
        case kUp | kDown: return 'x';
        case kDown | kRight: return 'l';
        case kDown | kLeft: return 'k';
        case kUp | kRight: return 'm';
        case kUp | kLeft: return 'j';
        case kUp | kDown | kRight: return 't';
        case kUp | kDown | kLeft: return 'u';
        case kDown | kLeft | kRight: return 'w';
        case kUp | kLeft | kRight: return 'v';
        default: return 'n';
    }
}

// The glyphs of code page 437 beyond ASCII that are not lines, by their nearest
// ASCII letter or sign.
struct Nearest {
    char32_t glyph;
    char ascii;
};
constexpr Nearest kNearest[] = {
    {U'\u00C7', 'C'}, {U'\u00FC', 'u'}, {U'\u00E9', 'e'}, {U'\u00E2', 'a'}, {U'\u00E4', 'a'},
    {U'\u00E0', 'a'}, {U'\u00E5', 'a'}, {U'\u00E7', 'c'}, {U'\u00EA', 'e'}, {U'\u00EB', 'e'},
    {U'\u00E8', 'e'}, {U'\u00EF', 'i'}, {U'\u00EE', 'i'}, {U'\u00EC', 'i'}, {U'\u00C4', 'A'},
    {U'\u00C5', 'A'}, {U'\u00C9', 'E'}, {U'\u00E6', 'a'}, {U'\u00C6', 'A'}, {U'\u00F4', 'o'},
    {U'\u00F6', 'o'}, {U'\u00F2', 'o'}, {U'\u00FB', 'u'}, {U'\u00F9', 'u'}, {U'\u00FF', 'y'},
    {U'\u00D6', 'O'}, {U'\u00DC', 'U'}, {U'\u00A2', 'c'}, {U'\u00A5', 'Y'}, {U'\u20A7', 'P'},
    {U'\u0192', 'f'}, {U'\u00E1', 'a'}, {U'\u00ED', 'i'}, {U'\u00F3', 'o'}, {U'\u00FA', 'u'},
    {U'\u00F1', 'n'}, {U'\u00D1', 'N'}, {U'\u00AA', 'a'}, {U'\u00BA', 'o'}, {U'\u00BF', '?'},
    {U'\u2310', '-'}, {U'\u00AC', '-'}, {U'\u00BD', '%'}, {U'\u00BC', '%'}, {U'\u00A1', '!'},
    {U'\u00AB', '<'}, {U'\u00BB', '>'}, {U'\u03B1', 'a'}, {U'\u00DF', 's'}, {U'\u0393', 'G'},
    {U'\u03A3', 'S'}, {U'\u03C3', 's'}, {U'\u00B5', 'u'}, {U'\u03C4', 't'}, {U'\u03A6', 'F'},
    {U'\u0398', 'O'}, {U'\u03A9', 'O'}, {U'\u03B4', 'd'}, {U'\u221E', '8'}, {U'\u03C6', 'f'},
    {U'\u03B5', 'e'}, {U'\u2229', 'n'}, {U'\u2261', '='}, {U'\u2320', '|'}, {U'\u2321', '|'},
    {U'\u00F7', '/'}, {U'\u2248', '~'}, {U'\u221A', 'v'}, {U'\u207F', 'n'}, {U'\u00B2', '2'},
    {U'\u00A0', ' '}, {U'\u263A', 'o'}, {U'\u263B', 'o'}, {U'\u2665', 'v'}, {U'\u2663', '%'},
    {U'\u2660', '^'}, {U'\u2022', '*'}, {U'\u25D8', '#'}, {U'\u25CB', 'o'}, {U'\u25D9', 'o'},
    {U'\u2642', 'm'}, {U'\u2640', 'f'}, {U'\u266A', 'd'}, {U'\u266B', 'd'}, {U'\u263C', '*'},
    {U'\u2195', '|'}, {U'\u203C', '!'}, {U'\u00B6', 'P'}, {U'\u00A7', 'S'}, {U'\u25AC', '-'},
    {U'\u21A8', '|'}, {U'\u221F', 'L'}, {U'\u2194', '-'}, {U'\u2302', '^'},
};

}  // namespace

NarrowGlyph narrowGlyph(char32_t glyph) {
    if (glyph < 0x80) return {0, static_cast<char>(glyph)};
    if (const unsigned arms = armsOf(glyph)) return {acsOfArms(arms), '+'};
    switch (glyph) {
        case U'\u2588': case U'\u2584': case U'\u2580': case U'\u258C': case U'\u2590':
        case U'\u25A0':
            return {'0', '#'};
        case U'\u2593': case U'\u2592': return {'a', '#'};
        case U'\u2591': return {'h', '#'};
        case U'\u2191': case U'\u25B2': return {'-', '^'};
        case U'\u2193': case U'\u25BC': return {'.', 'v'};
        case U'\u2190': case U'\u25C4': return {',', '<'};
        case U'\u2192': case U'\u25BA': return {'+', '>'};
        case U'\u2666': return {'`', '+'};
        case U'\u00B0': return {'f', 'o'};
        case U'\u00B1': return {'g', '#'};
        case U'\u2219': case U'\u00B7': return {'~', '.'};
        case U'\u2264': return {'y', '<'};
        case U'\u2265': return {'z', '>'};
        case U'\u03C0': return {'{', 'p'};
        case U'\u00A3': return {'}', 'L'};
        default: break;
    }
    if (glyph >= 0x2800 && glyph <= 0x28FF) {
        // The pixel screen's dots: as dense a sign as the cell's dots are many.
        const int dots = std::popcount(static_cast<unsigned>(glyph - 0x2800));
        return {0, dots == 0 ? ' ' : dots <= 2 ? '.' : dots <= 5 ? ':' : '#'};
    }
    for (const Nearest& n : kNearest) {
        if (n.glyph == glyph) return {0, n.ascii};
    }
    return {0, '?'};
}

char32_t monospaceDots(char32_t glyph) {
    if (glyph < 0x2800 || glyph > 0x28FF) return glyph;
    const unsigned dots = glyph - 0x2800;
    if (dots == 0) return U' ';
    if (std::popcount(dots) <= 2) return U'\u00B7';
    // Braille dots 1 2 3 7 run down the left column, 4 5 6 8 down the right; a
    // quarter is lit where either of its two dots is.
    const unsigned quarters = ((dots & 0x03) ? 1u : 0u) | ((dots & 0x18) ? 2u : 0u) |
                              ((dots & 0x44) ? 4u : 0u) | ((dots & 0xA0) ? 8u : 0u);
    // By quarters lit: upper left 1, upper right 2, lower left 4, lower right 8.
    static constexpr char32_t kBlocks[16] = {
        U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
        U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
    return kBlocks[quarters];
}

}  // namespace tc
