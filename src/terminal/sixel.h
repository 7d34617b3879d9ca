// The PC's 640 x 200 pixels as sixel images: the whole screen, or a strip of
// character cells where something changed (a sixel image cannot patch part of an
// earlier one, so a change is a small image laid over it at the cell).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace tc {

// How the PC's cells (8 x 8 PC pixels) land on the terminal's (cellWidth x
// cellHeight pixels): terminal pixel x of a cell shows PC pixel x * 8 / cellWidth
// of it, and so for y.
struct SixelGeometry {
    int cellWidth = 10, cellHeight = 20;
};

// The colour numbers (0-15) of the screen as the renderer draws it, row-major,
// 640 x 200 (for the pixel screen: lit pixels white, the others black).
std::vector<std::uint8_t> pixelScreenColours(const Screen& screen);

// One sixel image of the cells from (row, column) (from 0), rows x columns of them,
// of the 640 x 200 colour numbers, scaled to the terminal's cells. Every pixel of
// the image is painted, so it covers whatever was there; the PC colours that occur
// are its colour registers.
std::string sixelImage(const std::vector<std::uint8_t>& colours, int row, int column, int cellRows,
                       int cellColumns, const SixelGeometry& geometry);

// A run of cells on one row that differs between two pixel screens.
struct CellRun {
    int row = 0, column = 0, cells = 0;  // from 0
    bool operator==(const CellRun&) const = default;
};

// The runs of changed cells, row by row from the top, left to right.
std::vector<CellRun> changedCells(const std::vector<std::uint8_t>& before,
                                  const std::vector<std::uint8_t>& after);

}  // namespace tc
