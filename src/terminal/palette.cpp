#include "terminal/palette.h"

#include <array>

namespace tc {

Rgb pcColour(int c) {
    // The colour graphics adapter: brown is dark yellow with its green halved.
    static constexpr std::array<Rgb, 16> kPc{{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0xAA},
        {0x00, 0xAA, 0x00},
        {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00},
        {0xAA, 0x00, 0xAA},
        {0xAA, 0x55, 0x00},
        {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55},
        {0x55, 0x55, 0xFF},
        {0x55, 0xFF, 0x55},
        {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55},
        {0xFF, 0x55, 0xFF},
        {0xFF, 0xFF, 0x55},
        {0xFF, 0xFF, 0xFF},
    }};
    return kPc[static_cast<unsigned>(c) & 15u];
}

Rgb xterm256Colour(int n) {
    if (n >= 232) {
        const int v = 8 + 10 * (n - 232);
        return {v, v, v};
    }
    static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return {kLevel[i / 36], kLevel[(i / 6) % 6], kLevel[i % 6]};
}

int pcToXterm256(int c) {
    const Rgb want = pcColour(c);
    int best = 16;
    long bestDistance = -1;
    for (int n = 16; n < 256; ++n) {
        const Rgb have = xterm256Colour(n);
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

}  // namespace tc
