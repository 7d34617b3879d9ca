// The terminal's description as the front-end reads it: terminfo's string
// capabilities, once ncurses has set the terminal up.
#pragma once

#include <string>

namespace tc {

// A terminfo string capability, or empty where the terminal has none.
std::string capability(const char* name);

}  // namespace tc
