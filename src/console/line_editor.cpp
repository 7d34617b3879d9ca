// The line editor: every editing key of line entry, and the echo of the entry.
#include "console/line_editor.h"

#include <cctype>

#include "console/console.h"

namespace tc {

namespace {
bool isWordChar(std::uint8_t c) { return c < 128 && std::isalnum(c) != 0; }

// Keys that enter their own code as a character: Ctrl-A, -D, -O, -P, -Q, -S, -V to -Z.
bool isEnteredControl(std::uint8_t c) {
    return c == 1 || c == 4 || c == 15 || c == 16 || c == 17 || c == 19 || (c >= 22 && c <= 26);
}
}  // namespace

LineEditor::LineEditor(Console& console) : con_(console) {}

std::string LineEditor::run() {
    Screen& s = con_.screen_;
    startRow_ = s.row;
    startColumn_ = s.column;
    if (startColumn_ == s.width + 1) {
        // An entry that starts at the wrap position begins on the next row.
        con_.lineEnd();
        startRow_ = s.row;
        startColumn_ = 1;
    }
    for (;;) {
        placeCursor();
        s.cursorVisible = true;
        s.cursorShape = insert_ ? CursorShape::HalfBlock : CursorShape::Underline;
        con_.device_.present(s);
        Key key = con_.device_.waitKey(s, WaitKind::LineEntry);
        if (key.kind == Key::Kind::Pause) {
            s.cursorVisible = false;
            con_.holdForPause();
            continue;
        }
        if (key.kind == Key::Kind::Break) {
            s.cursorVisible = false;
            throw BreakSignal{};
        }
        if (apply(key)) break;
    }
    s.cursorVisible = false;
    return buffer_;
}

void LineEditor::placeCursor() {
    Screen& s = con_.screen_;
    const int linear = startColumn_ - 1 + static_cast<int>(cursor_);
    if (cursor_ == buffer_.size() && cursor_ > 0 && linear % s.width == 0) {
        s.row = startRow_ + linear / s.width - 1;  // the wrap position after the last character
        s.column = s.width + 1;
    } else {
        s.row = startRow_ + linear / s.width;
        s.column = linear % s.width + 1;
    }
    while (s.row > 24) {
        con_.scroll();
        --s.row;
        --startRow_;
    }
}

void LineEditor::redrawFrom(std::size_t position, std::size_t oldLength) {
    Screen& s = con_.screen_;
    const std::size_t end = std::max(buffer_.size(), oldLength);
    for (std::size_t p = position; p < end; ++p) {
        const int linear = startColumn_ - 1 + static_cast<int>(p);
        int row = startRow_ + linear / s.width;
        const int column = linear % s.width + 1;
        if (p >= buffer_.size() && row > 24) break;  // freed cells that never were shown
        while (row > 24) {
            con_.scroll();
            --startRow_;
            --row;
        }
        if (row < 1) continue;
        const std::uint8_t ch = p < buffer_.size() ? static_cast<std::uint8_t>(buffer_[p]) : ' ';
        s.at(row, column) = Cell{ch, con_.attr_};
        con_.cellWritten(row, column);
    }
}

void LineEditor::insertOrReplace(std::uint8_t c) {
    const std::size_t old = buffer_.size();
    if (cursor_ < buffer_.size() && !insert_) {
        buffer_[cursor_] = static_cast<char>(c);
    } else {
        if (buffer_.size() >= kMaxLength) {
            con_.device_.beep();
            return;
        }
        buffer_.insert(cursor_, 1, static_cast<char>(c));
    }
    redrawFrom(cursor_, old);
    ++cursor_;
}

bool LineEditor::apply(Key key) {
    const std::size_t old = buffer_.size();
    auto erase = [&](std::size_t from, std::size_t count) {
        buffer_.erase(from, count);
        redrawFrom(from, old);
    };
    if (key.kind == Key::Kind::Char) {
        const std::uint8_t c = key.code;
        if (c >= 32 || isEnteredControl(c)) {
            if (c == 127 || c >= 32 || isEnteredControl(c)) insertOrReplace(c);
            return false;
        }
        switch (c) {
            case 13:
                return true;
            case 8:
                if (cursor_ > 0) {
                    --cursor_;
                    erase(cursor_, 1);
                } else if (!buffer_.empty()) {
                    erase(0, 1);
                }
                return false;
            case 29:  // Ctrl-]
                key = Key::extended(scan::kLeft);
                break;
            case 28:  // Ctrl-backslash
                key = Key::extended(scan::kRight);
                break;
            case 2:
                key = Key::extended(scan::kCtrlLeft);
                break;
            case 6:
                key = Key::extended(scan::kCtrlRight);
                break;
            case 11:
                key = Key::extended(scan::kHome);
                break;
            case 14:
                key = Key::extended(scan::kEnd);
                break;
            case 5:
                key = Key::extended(scan::kCtrlEnd);
                break;
            case 18:
                key = Key::extended(scan::kIns);
                break;
            case 27:
            case 21:
                buffer_.clear();
                redrawFrom(0, old);
                cursor_ = 0;
                return false;
            case 9:
                do insertOrReplace(' ');
                while (cursor_ % 8 != 0 && buffer_.size() < kMaxLength);
                return false;
            case 3:
                throw BreakSignal{};
            case 20: {
                Screen& s = con_.screen_;
                s.keyLine = !s.keyLine;
                for (int col = 1; col <= kMaxColumns; ++col) s.at(25, col) = Cell{' ', con_.attr_};
                if (s.keyLine) {
                    static constexpr std::string_view kLabels[] = {"1", "2", "3", "4", "5",
                                                                   "6", "7", "8", "9", "0"};
                    const int slot = s.width / 10;
                    for (int i = 0; i < 10; ++i) {
                        s.at(25, i * slot + 1).ch = static_cast<std::uint8_t>(kLabels[i][0]);
                    }
                }
                return false;
            }
            case 10:
                return false;
            default:
                con_.device_.beep();
                return false;
        }
    }
    if (key.kind != Key::Kind::Extended) return false;
    switch (key.code) {
        case scan::kLeft:
            if (cursor_ > 0) --cursor_;
            break;
        case scan::kRight:
            if (cursor_ < buffer_.size()) {
                ++cursor_;
            } else {
                insertOrReplace(' ');
            }
            break;
        case scan::kHome:
            cursor_ = 0;
            break;
        case scan::kEnd:
            cursor_ = buffer_.size();
            break;
        case scan::kDel:
            if (cursor_ < buffer_.size()) erase(cursor_, 1);
            break;
        case scan::kCtrlEnd:
            if (cursor_ < buffer_.size()) erase(cursor_, buffer_.size() - cursor_);
            break;
        case scan::kIns:
            insert_ = !insert_;
            break;
        case scan::kCtrlLeft: {
            std::size_t p = cursor_;
            while (p > 0 && !isWordChar(static_cast<std::uint8_t>(buffer_[p - 1]))) --p;
            while (p > 0 && isWordChar(static_cast<std::uint8_t>(buffer_[p - 1]))) --p;
            cursor_ = p;
            break;
        }
        case scan::kCtrlRight: {
            std::size_t p = cursor_;
            while (p < buffer_.size() && isWordChar(static_cast<std::uint8_t>(buffer_[p]))) ++p;
            while (p < buffer_.size() && !isWordChar(static_cast<std::uint8_t>(buffer_[p]))) ++p;
            cursor_ = p;
            break;
        }
        case scan::kF1: case scan::kF2: case scan::kF3: case scan::kF4: case scan::kF5:
        case scan::kF6: case scan::kF7: case scan::kF8: case scan::kF9: case scan::kF10:
        case scan::kF11: case scan::kF12:
            break;
        default:
            con_.device_.beep();
            break;
    }
    return false;
}

}  // namespace tc
