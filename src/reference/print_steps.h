// Long fixed texts as tables of print steps, and the one interpreter that runs a
// table through the console. Literals are code page 437 bytes.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace tc {

class PageDisplay;

struct PrintStep {
    enum class Op : unsigned char {
        Print,          // text, stay on the row
        Line,           // text, then a line end
        Tab,            // move to column n
        Spaces,         // n blanks
        Foreground,     // set the foreground colour n
        AnyKeyBreak,    // page break: any key
        ReturnKeyBreak  // page break: Enter
    };
    Op op;
    std::string_view text{};
    int n = 0;
};

constexpr PrintStep print(std::string_view s) { return {PrintStep::Op::Print, s, 0}; }
constexpr PrintStep line(std::string_view s = {}) { return {PrintStep::Op::Line, s, 0}; }
constexpr PrintStep tab(int n) { return {PrintStep::Op::Tab, {}, n}; }
constexpr PrintStep spaces(int n) { return {PrintStep::Op::Spaces, {}, n}; }
constexpr PrintStep foreground(int n) { return {PrintStep::Op::Foreground, {}, n}; }
constexpr PrintStep anyKeyBreak() { return {PrintStep::Op::AnyKeyBreak, {}, 0}; }
constexpr PrintStep returnKeyBreak() { return {PrintStep::Op::ReturnKeyBreak, {}, 0}; }
constexpr PrintStep cursorDown() { return print(kCursorDown); }
constexpr PrintStep cursorRight() { return print(kCursorRight); }

// Runs the steps in order; page breaks go through the page display.
void runPrintSteps(Console& console, std::span<const PrintStep> steps);

}  // namespace tc
