// Test helpers on top of the headless runner.
#pragma once

#include <string>
#include <string_view>

#include "headless/run.h"

namespace tc::test {

// Pads or cuts text to the screen's width, as a row reads back.
inline std::string padded(std::string_view text, int width = 40) {
    std::string s{text};
    int chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    if (chars < width) s.append(static_cast<std::size_t>(width - chars), ' ');
    return s;
}

// The row without its trailing blanks.
inline std::string trimmed(const Screen& s, int row) {
    std::string t = s.rowText(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace tc::test
