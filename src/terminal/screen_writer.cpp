#include "terminal/screen_writer.h"

#include <algorithm>

#include "console/cp437.h"
#include "terminal/narrow_glyphs.h"

namespace tc {

namespace {

// Unchanged cells between two changed ones of a row cost less written again than a
// cursor movement over them.
constexpr int kLongestGap = 4;
// The most rows a scroll is looked for over, and the fewest changed rows it must save.
constexpr int kLongestScroll = 8;
constexpr int kFewestScrolledRows = 3;

}  // namespace

ScreenWriter::ScreenWriter(TerminalStrings strings, Colours colours, bool utf8)
    : t_(std::move(strings)), styles_(colours), utf8_(utf8) {}

std::vector<int> ScreenWriter::wideRows() const {
    std::vector<int> rows;
    for (int y = 0; y < static_cast<int>(lineWide_.size()); ++y) {
        if (lineWide_[static_cast<std::size_t>(y)]) rows.push_back(y);
    }
    return rows;
}

std::string ScreenWriter::moveTo(int y, int x) {
    if (y == cursorY_ && x == cursorX_) return {};
    cursorY_ = y;
    cursorX_ = x;
    return withParameters(t_.cup, y, x);
}

std::string ScreenWriter::redraw(int y, int x) {
    std::string out;
    if (!known_ || y < 0 || y >= rows_ || x < 0 || x >= cols_) return out;
    const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
    if (!cellKnown_[i]) return out;
    out += moveTo(y, x);
    writeCell(shown_[i], out);
    cursorMoved();  // past the cell, or held at the last column
    return out;
}

std::string ScreenWriter::saveCursor() {
    saved_ = {cursorY_, cursorX_, style_, lineDrawing_};
    return "\x1b" "7";
}

std::string ScreenWriter::restoreCursor() {
    cursorY_ = saved_.y;
    cursorX_ = saved_.x;
    style_ = saved_.style;
    lineDrawing_ = saved_.lineDrawing;
    return "\x1b" "8";
}

bool ScreenWriter::sameRow(const TermGrid& frame, int y, int shownY) const {
    const auto at = static_cast<std::size_t>(shownY) * static_cast<std::size_t>(cols_);
    // Of a double-width line, the half it shows.
    const int width = lineWide_[static_cast<std::size_t>(shownY)] ? cols_ / 2 : cols_;
    for (int x = 0; x < width; ++x) {
        const auto i = at + static_cast<std::size_t>(x);
        if (!cellKnown_[i] || shown_[i] != frame.at(y, x)) return false;
    }
    return true;
}

void ScreenWriter::scroll(const TermGrid& frame, const std::vector<bool>& wide, std::string& out) {
    if (t_.csr.empty() || rows_ < kFewestScrolledRows + 1) return;
    int bestN = 0, bestTop = 0, bestRows = 0;
    for (int n = 1; n <= std::min(kLongestScroll, rows_ / 2); ++n) {
        int top = 0, run = 0, saved = 0;
        for (int y = 0; y + n < rows_; ++y) {
            const auto from = static_cast<std::size_t>(y + n);
            const bool moved =
                wide[static_cast<std::size_t>(y)] == lineWide_[from] && sameRow(frame, y, y + n);
            if (moved) {
                if (run == 0) {
                    top = y;
                    saved = 0;
                }
                ++run;
                if (!sameRow(frame, y, y)) ++saved;
                if (saved >= kFewestScrolledRows && run > bestRows) {
                    bestN = n;
                    bestTop = top;
                    bestRows = run;
                }
            } else {
                run = 0;
            }
        }
    }
    if (bestN == 0) return;
    // Rows bestTop to bestTop + bestRows - 1 take what was bestN rows below them; the
    // bestN rows under them come in blank, and single-width.
    const int bottom = bestTop + bestRows - 1 + bestN;
    out += withParameters(t_.csr, bestTop, bottom);
    cursorMoved();
    out += moveTo(bottom, 0);
    for (int i = 0; i < bestN; ++i) out += t_.ind.empty() ? std::string("\n") : t_.ind;
    out += withParameters(t_.csr, 0, rows_ - 1);
    cursorMoved();  // setting the scrolling area homes the cursor on some terminals
    const auto cols = static_cast<std::size_t>(cols_);
    for (int y = bestTop; y <= bottom; ++y) {
        const auto row = static_cast<std::size_t>(y) * cols;
        if (y + bestN <= bottom) {
            const auto from = static_cast<std::size_t>(y + bestN) * cols;
            std::copy_n(shown_.begin() + static_cast<std::ptrdiff_t>(from), cols_,
                        shown_.begin() + static_cast<std::ptrdiff_t>(row));
            for (std::size_t x = 0; x < cols; ++x) cellKnown_[row + x] = cellKnown_[from + x];
            lineWide_[static_cast<std::size_t>(y)] = lineWide_[static_cast<std::size_t>(y + bestN)];
        } else {
            for (std::size_t x = 0; x < cols; ++x) cellKnown_[row + x] = false;
            lineWide_[static_cast<std::size_t>(y)] = false;
        }
    }
}

void ScreenWriter::writeCell(const TermCell& cell, std::string& out) {
    const CellStyle style = styles_.of(cell);
    if (!style_ || *style_ != style) {
        out += style_ ? styles_.change(*style_, style, t_) : styles_.sgr(style, t_);
        style_ = style;
        // Resetting the attributes may leave the line-drawing set too.
        if (lineDrawing_ && (t_.sgr0.find("\x1b(B") != std::string::npos ||
                             (!t_.rmacs.empty() && t_.sgr0.find(t_.rmacs) != std::string::npos))) {
            lineDrawing_ = false;
        }
    }
    const char32_t ch = monospaceDots_ && utf8_ ? monospaceDots(cell.ch) : cell.ch;
    std::string glyph;
    bool lineDrawing = false;
    if (utf8_) {
        appendUtf8(glyph, ch);
    } else {
        glyph = locale_.bytes(ch);
        if (glyph.empty()) {
            const NarrowGlyph narrow = narrowGlyph(ch);
            const char drawn = narrow.acs != 0 && !t_.smacs.empty()
                                   ? t_.lineDrawing[static_cast<unsigned char>(narrow.acs) & 127]
                                   : 0;
            lineDrawing = drawn != 0;
            glyph = std::string(1, lineDrawing ? drawn : narrow.ascii);
        }
    }
    if (lineDrawing != lineDrawing_) {
        out += lineDrawing ? t_.smacs : t_.rmacs;
        lineDrawing_ = lineDrawing;
    }
    out += glyph;
}

void ScreenWriter::writeRow(const TermGrid& frame, int y, std::string& out) {
    const bool wide = lineWide_[static_cast<std::size_t>(y)];
    // A double-width line shows the first half of the row's columns; a cell written
    // past them would land on its last one.
    int width = wide ? cols_ / 2 : cols_;
    // Where writing the last cell would scroll the screen, it is left as it is.
    if (y == rows_ - 1 && t_.autoMargins && !t_.lateWrap) --width;
    const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_);
    auto changed = [&](int x) {
        const auto i = row + static_cast<std::size_t>(x);
        return !cellKnown_[i] || shown_[i] != frame.at(y, x);
    };
    int x = 0;
    while (x < width) {
        if (!changed(x)) {
            ++x;
            continue;
        }
        // A run: changed cells and short gaps between them.
        int end = x + 1, last = x;
        while (end < width && end - last <= kLongestGap) {
            if (changed(end)) last = end;
            ++end;
        }
        out += moveTo(y, x);
        for (int c = x; c <= last; ++c) {
            const TermCell& cell = frame.at(y, c);
            writeCell(cell, out);
            shown_[row + static_cast<std::size_t>(c)] = cell;
            cellKnown_[row + static_cast<std::size_t>(c)] = true;
        }
        // After the last column the cursor waits to wrap, or has wrapped: not known.
        cursorX_ = last + 1;
        if (cursorX_ >= width) cursorMoved();
        x = last + 1;
    }
}

std::string ScreenWriter::update(const TermGrid& frame, const std::vector<bool>& wide) {
    std::string out;
    if (!known_ || frame.rows != rows_ || frame.cols != cols_) {
        rows_ = frame.rows;
        cols_ = frame.cols;
        const auto cells = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
        shown_.assign(cells, TermCell{});
        cellKnown_.assign(cells, false);
        // A clear makes every line single-width again.
        lineWide_.assign(static_cast<std::size_t>(rows_), false);
        if (lineDrawing_) out += t_.rmacs;
        lineDrawing_ = false;
        out += t_.sgr0 + t_.op + t_.clear;
        style_.reset();
        cursorMoved();
        known_ = true;
    } else {
        scroll(frame, wide, out);
    }
    for (int y = 0; y < rows_; ++y) {
        const auto i = static_cast<std::size_t>(y);
        const bool want = i < wide.size() && wide[i];
        if (want != lineWide_[i]) {
            // The row changes width: its cells stand elsewhere now, all drawn anew.
            out += moveTo(y, 0);
            out += want ? "\x1b#6" : "\x1b#5";
            lineWide_[i] = want;
            const auto row = i * static_cast<std::size_t>(cols_);
            std::fill_n(cellKnown_.begin() + static_cast<std::ptrdiff_t>(row), cols_, false);
        }
        writeRow(frame, y, out);
    }
    return out;
}

}  // namespace tc
