#include "console/keys.h"

#include <cctype>
#include <string_view>

namespace tc::scan {

std::uint8_t altLetter(char letter) {
    // Scan codes of the letter keys, in keyboard rows: Q..P = 16..25, A..L = 30..38, Z..M = 44..50.
    static constexpr std::string_view kRowsOfKeys = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
    const auto at =
        kRowsOfKeys.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return at == std::string_view::npos || letter == ' ' ? 0 : static_cast<std::uint8_t>(16 + at);
}

}  // namespace tc::scan
