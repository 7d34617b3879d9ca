#include "terminal/sixel.h"

#include <array>

#include "render/renderer.h"

namespace tc {

namespace {

constexpr int kCell = 8;  // PC pixels a cell, both ways
constexpr int kCellColumns = kPixelWidth / kCell, kCellRows = kPixelHeight / kCell;

// Appends a PC colour as sixel colour registers take it: red, green, blue in
// percent. (Built by appending: chains of + on strings set off a false alarm of
// g++ 12 at -O3.)
void appendRegister(std::string& out, int c) {
    const Rgb& rgb = kPcPalette[static_cast<std::size_t>(c)];
    out += '#';
    out += std::to_string(c);
    out += ";2";
    for (int v : {rgb.r, rgb.g, rgb.b}) {
        out += ';';
        out += std::to_string((v * 100 + 127) / 255);
    }
}

void appendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::vector<std::uint8_t> pixelScreenColours(const Screen& screen) {
    PcPixels pixels;
    renderPixels(screen, pixels);
    return {pixels.index.begin(), pixels.index.end()};
}

std::string sixelImage(const std::vector<std::uint8_t>& colours, int row, int column, int cellRows,
                       int cellColumns, const SixelGeometry& g) {
    const int width = cellColumns * g.cellWidth, height = cellRows * g.cellHeight;
    // The PC pixel each terminal column and row shows.
    std::vector<int> pcX(static_cast<std::size_t>(width)), pcY(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x) {
        pcX[x] = (column + x / g.cellWidth) * kCell + (x % g.cellWidth) * kCell / g.cellWidth;
    }
    for (int y = 0; y < height; ++y) {
        pcY[y] = (row + y / g.cellHeight) * kCell + (y % g.cellHeight) * kCell / g.cellHeight;
    }
    auto colourAt = [&](int x, int y) {
        return colours[static_cast<std::size_t>(pcY[y]) * kPixelWidth + pcX[x]];
    };

    std::array<bool, 16> used{};
    for (int y = 0; y < cellRows * kCell; ++y) {
        for (int x = 0; x < cellColumns * kCell; ++x) {
            used[colours[static_cast<std::size_t>(row * kCell + y) * kPixelWidth + column * kCell +
                         x] &
                 15] = true;
        }
    }

    // DCS: square pixels, pixels not painted left as they are; the raster size.
    std::string out = "\x1bP9;1q\"1;1;";
    out += std::to_string(width);
    out += ';';
    out += std::to_string(height);
    for (int c = 0; c < 16; ++c) {
        if (used[c]) appendRegister(out, c);
    }
    std::vector<char> line(static_cast<std::size_t>(width));
    for (int top = 0; top < height; top += 6) {
        const int bandHeight = std::min(6, height - top);
        std::array<bool, 16> inBand{};
        for (int y = top; y < top + bandHeight; ++y) {
            for (int x = 0; x < width; ++x) inBand[colourAt(x, y) & 15] = true;
        }
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!inBand[c]) continue;
            if (!first) out += '$';  // back to the band's start for the next colour
            first = false;
            out += '#';
            out += std::to_string(c);
            int last = -1;  // the last column with something of this colour
            for (int x = 0; x < width; ++x) {
                int bits = 0;
                for (int k = 0; k < bandHeight; ++k) {
                    if ((colourAt(x, top + k) & 15) == c) bits |= 1 << k;
                }
                line[x] = static_cast<char>('?' + bits);
                if (bits) last = x;
            }
            for (int x = 0; x <= last;) {
                int run = 1;
                while (x + run <= last && line[x + run] == line[x]) ++run;
                appendRun(out, line[x], run);
                x += run;
            }
        }
        if (top + 6 < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

std::vector<CellRun> changedCells(const std::vector<std::uint8_t>& before,
                                  const std::vector<std::uint8_t>& after) {
    std::vector<CellRun> runs;
    auto differs = [&](int r, int c) {
        for (int y = 0; y < kCell; ++y) {
            const std::size_t at =
                static_cast<std::size_t>(r * kCell + y) * kPixelWidth + c * kCell;
            for (int x = 0; x < kCell; ++x) {
                if (before[at + x] != after[at + x]) return true;
            }
        }
        return false;
    };
    for (int r = 0; r < kCellRows; ++r) {
        for (int c = 0; c < kCellColumns; ++c) {
            if (!differs(r, c)) continue;
            if (!runs.empty() && runs.back().row == r &&
                runs.back().column + runs.back().cells == c) {
                ++runs.back().cells;
            } else {
                runs.push_back({r, c, 1});
            }
        }
    }
    return runs;
}

}  // namespace tc
