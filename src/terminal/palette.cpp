#include "terminal/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/renderer.h"

namespace tc {

TermRgb pcColour(int c) {
    const Rgb& pc = kPcPalette[static_cast<unsigned>(c) & 15u];
    return {pc.r, pc.g, pc.b};
}

TermRgb xterm256Colour(int n) {
    if (n >= 232) {
        const int v = 8 + 10 * (n - 232);
        return {v, v, v};
    }
    static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return {kLevel[i / 36], kLevel[(i / 6) % 6], kLevel[i % 6]};
}

int pcToXterm256(int c) {
    const TermRgb want = pcColour(c);
    int best = 16;
    long bestDistance = -1;
    for (int n = 16; n < 256; ++n) {
        const TermRgb have = xterm256Colour(n);
        const long dr = have.r - want.r, dg = have.g - want.g, db = have.b - want.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

int pcToAnsi(int c) {
    // PC order is blue-green-red in the bits, ANSI order red-green-blue.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int base = kAnsi[c & 7];
    return (c & 8) ? base + 8 : base;
}

TermRgb xtermAnsiColour(int n) {
    static constexpr std::array<TermRgb, 16> kXterm{{
        {0, 0, 0},
        {205, 0, 0},
        {0, 205, 0},
        {205, 205, 0},
        {0, 0, 238},
        {205, 0, 205},
        {0, 205, 205},
        {229, 229, 229},
        {127, 127, 127},
        {255, 0, 0},
        {0, 255, 0},
        {255, 255, 0},
        {92, 92, 255},
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 255},
    }};
    return kXterm[static_cast<unsigned>(n) & 15u];
}

namespace {

double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(TermRgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// CIE L*a*b*, in which distances follow what the eye sees: a grey's nearest
// colour is another grey, not a bright red of similar distance in RGB.
struct Lab {
    double l, a, b;
};

Lab labOf(TermRgb c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double distance(TermRgb p, TermRgb q) {
    const Lab a = labOf(p), b = labOf(q);
    return std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
}

// Below this contrast a pair counts as readable only where the PC's own colours
// were no better: the program's few dim pairs (blue on black, green on grey) keep
// their look.
constexpr double kReadable = 2.0;
// A bold foreground on 8 colours where bold is not also bright: dimmer, but seen.
constexpr double kVisible = 1.4;

}  // namespace

double contrast(TermRgb a, TermRgb b) {
    double x = luminance(a), y = luminance(b);
    if (x < y) std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

TermRgb vgaAnsiColour(int n) {
    // pcToAnsi only swaps red and blue, in each half: it is its own inverse.
    return pcColour(pcToAnsi(n & 15));
}

double ansiPairContrast(const AnsiPair& pair, TermRgb (*palette)(int), bool dim) {
    const int fg = pair.bold && !dim ? pair.fg + 8 : pair.fg;
    return contrast(palette(fg), palette(pair.bg));
}

AnsiPair ansiPairFor(int fg, int bg, int colours) {
    fg &= 15;
    bg &= 7;
    const bool eight = colours < 16;
    auto sent = [&](int ansi) {
        return eight && ansi >= 8 ? AnsiPair{ansi - 8, pcToAnsi(bg), true}
                                  : AnsiPair{ansi, pcToAnsi(bg), false};
    };
    const double wanted = std::min(kReadable, contrast(pcColour(fg), pcColour(bg)));
    auto readable = [&](const AnsiPair& p) {
        for (TermRgb (*palette)(int) : {xtermAnsiColour, vgaAnsiColour}) {
            if (ansiPairContrast(p, palette) < wanted) return false;
            if (p.bold && ansiPairContrast(p, palette, true) < kVisible) return false;
        }
        return true;
    };
    const AnsiPair nearest = sent(pcToAnsi(fg));
    if (readable(nearest)) return nearest;
    AnsiPair best = nearest;
    double bestDistance = -1;
    for (int ansi = 0; ansi < 16; ++ansi) {
        const AnsiPair p = sent(ansi);
        if (!readable(p)) continue;
        const double d = distance(pcColour(fg), xtermAnsiColour(ansi));
        if (bestDistance < 0 || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace tc
