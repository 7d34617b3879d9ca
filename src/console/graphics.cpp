// The pixel screen of graphics mode (text cells drawn as 8 x 8 glyphs, points, the
// ellipse and the fill), the clock and the random numbers.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/font8x8.h"
#include "console/std_fallbacks.h"

namespace tc {

namespace {

constexpr int kCellSize = 8;

std::size_t pixelIndex(int x, int y) {
    return static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x);
}

bool onScreen(int x, int y) {
    return x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight;
}

// Nearest whole number, an exact half to the even neighbour (the default rounding
// mode). Values far off the screen come back as a number that is off it too.
int nearestWhole(double v) {
    if (!(v > -100000.0 && v < 100000.0)) return -1;
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// ---- text on the pixel screen

void Console::cellWritten(int row, int column) {
    if (screen_.mode != 2 || screen_.pixels.empty()) return;
    const auto& glyph = glyph8x8(screen_.at(row, column).ch);
    const int x0 = kCellSize * (column - 1);
    const int y0 = kCellSize * (row - 1);
    for (int dy = 0; dy < kCellSize; ++dy) {
        std::uint8_t* line = &screen_.pixels[pixelIndex(x0, y0 + dy)];
        for (int dx = 0; dx < kCellSize; ++dx) line[dx] = (glyph[dy] >> (7 - dx)) & 1;
    }
}

void Console::cellsScrolled() {
    if (screen_.mode != 2 || screen_.pixels.empty()) return;
    // Rows 2 to 24 of cells move up one cell row; row 24 is freed, row 25 stays.
    const std::size_t cellRow = pixelIndex(0, kCellSize);
    std::uint8_t* top = screen_.pixels.data();
    std::memmove(top, top + cellRow, 23 * cellRow);
    std::fill(top + 23 * cellRow, top + 24 * cellRow, std::uint8_t{0});
}

void Console::pixelsCleared() {
    if (screen_.mode == 2) std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0);
}

// ---- drawing

void Console::pset(float x, float y, int colour, SourcePlace where) {
    step();
    if (screen_.mode != 2 || colour < 0 || colour > 255) {
        raiseFault(fault::kIllegalFunctionCall, where);
    }
    const int px = nearestWhole(x);
    const int py = nearestWhole(y);
    if (onScreen(px, py)) screen_.pixels[pixelIndex(px, py)] = colour == 0 ? 0 : 1;
}

void Console::circle(int cx, int cy, float radius, float aspect, SourcePlace where) {
    step();
    if (screen_.mode != 2) raiseFault(fault::kIllegalFunctionCall, where);
    const int r = nearestWhole(radius);
    if (r < 0 || !(aspect >= 0.0f)) raiseFault(fault::kIllegalFunctionCall, where);
    // Above 1 the aspect scales the horizontal offsets by its inverse instead.
    const bool tall = aspect > 1.0f;
    const auto scale = static_cast<long>(std::nearbyint((tall ? 1.0 / aspect : aspect) * 256.0));
    auto scaled = [scale](long v) { return (v * scale + 128) / 256; };
    // Offsets are scaled as magnitudes, so both halves of an axis match.
    auto plot = [&](long dx, long dy) {
        const long ax = tall ? scaled(dx) : dx;
        const long ay = tall ? dy : scaled(dy);
        for (long px : {cx - ax, cx + ax}) {
            for (long py : {cy - ay, cy + ay}) {
                if (px >= 0 && px < kPixelWidth && py >= 0 && py < kPixelHeight) {
                    screen_.pixels[pixelIndex(static_cast<int>(px), static_cast<int>(py))] = 1;
                }
            }
        }
    };
    long x = 0, y = r, d = 1 - r;
    for (;;) {
        plot(y, x);
        plot(x, y);
        if (x >= y) break;
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void Console::paint(int x, int y, SourcePlace where) {
    step();
    if (screen_.mode != 2) raiseFault(fault::kIllegalFunctionCall, where);
    if (!onScreen(x, y)) return;
    std::vector<std::uint8_t>& px = screen_.pixels;
    // Scan-line fill with an explicit stack of seeds: a region as large as the
    // screen needs no deep recursion.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (px[pixelIndex(sx, sy)] == 1) continue;
        int left = sx, right = sx;
        while (left > 0 && px[pixelIndex(left - 1, sy)] != 1) --left;
        while (right < kPixelWidth - 1 && px[pixelIndex(right + 1, sy)] != 1) ++right;
        std::fill(px.begin() + static_cast<std::ptrdiff_t>(pixelIndex(left, sy)),
                  px.begin() + static_cast<std::ptrdiff_t>(pixelIndex(right, sy)) + 1,
                  std::uint8_t{1});
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kPixelHeight) continue;
            // One seed for each run of open pixels next to the filled span.
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = px[pixelIndex(i, ny)] != 1;
                if (open && !inRun) seeds.emplace_back(i, ny);
                inRun = open;
            }
        }
    }
}

// ---- clock and random numbers

float Console::timer() {
    const TimeOfDay t = device_.timeOfDay();
    const long centi = ((t.hours * 60L + t.minutes) * 60L + t.seconds) * 100L + t.hundredths;
    return static_cast<float>(static_cast<double>(centi) / 100.0);
}

void Console::randomize(double s) {
#if defined(__cpp_lib_bit_cast)
    const auto bits = std::bit_cast<std::uint64_t>(s);
#else
    const auto bits = bitCastFallback<std::uint64_t>(s);
#endif
    const auto h1 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFFu);
    const auto h2 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFFu);
    seed_ = ((h1 ^ h2) << 8) | (seed_ & 0xFFu);
}

float Console::rnd() {
    seed_ = static_cast<std::uint32_t>((std::uint64_t{seed_} * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu);
    return static_cast<float>(seed_) / 16777216.0f;
}

}  // namespace tc
