// The line editor of line entry: the entry buffer, its cursor and insert mode,
// drawn where the cursor stood when the entry began.
#pragma once

#include <string>

#include "console/keys.h"

namespace tc {

class Console;

class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;
    explicit LineEditor(Console& console);
    // Edits until Enter; returns the whole entry. The cursor is left where it was at Enter.
    std::string run();

private:
    // Applies one key; true when it was Enter.
    bool apply(Key key);
    void insertOrReplace(std::uint8_t c);
    void redrawFrom(std::size_t position, std::size_t oldLength);
    void placeCursor();

    Console& con_;
    std::string buffer_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;
};

}  // namespace tc
