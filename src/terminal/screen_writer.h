// The diff of the terminal front-end: the bytes that take the terminal from what it
// shows to a new grid of cells. Only cells that changed go out, in runs; a block of
// rows that moved up (text scrolling) is scrolled in the terminal; a row's width
// (ESC # 6 double, ESC # 5 single) goes out only where it changes or the terminal
// reset it (a clear, a scroll, whatever it showed before a resize or a stop). Knows
// the terminal only through its description's strings, so that every byte can be
// tested without one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/colour_choice.h"
#include "terminal/terminal_grid.h"
#include "terminal/terminal_locale.h"
#include "terminal/terminfo.h"

namespace tc {

class ScreenWriter {
public:
    ScreenWriter(TerminalStrings strings, Colours colours, bool utf8);

    // The pixel screen's braille dots as glyphs every monospace font has, from now on.
    void useMonospaceDots(bool on) {
        if (on != monospaceDots_) known_ = false;
        monospaceDots_ = on;
    }
    // The colours from now on (once the terminal has said what it is).
    void useColours(Colours colours) {
        styles_ = CellStyles(colours);
        style_.reset();
    }
    // What the terminal shows is no longer known (at start, after a resize, after a
    // stop): the next update clears the screen and draws every cell.
    void forget() { known_ = false; }
    // The bytes that show frame; wide: for each of its rows, whether it is to be a
    // double-width line (whose cells are the row's first cols / 2).
    std::string update(const TermGrid& frame, const std::vector<bool>& wide);
    // The rows now double-width on the terminal.
    std::vector<int> wideRows() const;
    // The cursor to row y, column x (from 0).
    std::string moveTo(int y, int x);
    // Cell x of row y sent again as it was last sent (the terminal painted over it).
    std::string redraw(int y, int x);
    // The cursor saved (ESC 7) and restored (ESC 8) around what goes out beside the
    // writer (an image), and with it the colours and character set in force.
    std::string saveCursor();
    std::string restoreCursor();
    // Something else moved the cursor.
    void cursorMoved() { cursorY_ = -1; }
    const TerminalStrings& strings() const { return t_; }

private:
    bool sameRow(const TermGrid& frame, int y, int shownY) const;
    void scroll(const TermGrid& frame, const std::vector<bool>& wide, std::string& out);
    void writeRow(const TermGrid& frame, int y, std::string& out);
    void writeCell(const TermCell& cell, std::string& out);

    TerminalStrings t_;
    CellStyles styles_;
    bool utf8_;
    bool monospaceDots_ = false;
    LocaleGlyphs locale_;

    bool known_ = false;
    int rows_ = 0, cols_ = 0;
    std::vector<TermCell> shown_;
    std::vector<bool> cellKnown_;
    std::vector<bool> lineWide_;
    int cursorY_ = -1, cursorX_ = -1;
    std::optional<CellStyle> style_;  // in force on the terminal, if known
    bool lineDrawing_ = false;        // the line-drawing set is on
    struct Saved {
        int y, x;
        std::optional<CellStyle> style;
        bool lineDrawing;
    };
    Saved saved_{-1, -1, std::nullopt, false};
};

}  // namespace tc
