#include "console/font8x8.h"

namespace tc {

// Placeholder until the font data is converted: every glyph blank.
const std::array<std::uint8_t, 8>& glyph8x8(std::uint8_t) {
    static const std::array<std::uint8_t, 8> blank{};
    return blank;
}

}  // namespace tc
