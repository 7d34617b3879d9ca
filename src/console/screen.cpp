#include "console/screen.h"

#include "console/cp437.h"

namespace tc {

std::string Screen::text(int r, int c, int n) const {
    std::string out;
    for (int i = 0; i < n && c + i <= width; ++i) out += cp437ToUtf8(at(r, c + i).ch);
    return out;
}

std::string Screen::rowText(int r) const {
    return text(r, 1, width);
}

}  // namespace tc
