// The 8 x 8 glyphs of the PC character set, for the pixel screen.
#pragma once

#include <array>
#include <cstdint>

namespace tc {

// Eight rows of the glyph of character c, top first; bit 7 is the leftmost pixel.
const std::array<std::uint8_t, 8>& glyph8x8(std::uint8_t c);

}  // namespace tc
