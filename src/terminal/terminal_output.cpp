#include "terminal/terminal_output.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/shown_text.h"
#include "terminal/sixel.h"
#include "terminal/terminal_locale.h"
#include "terminal/tty_guard.h"

namespace tc {

namespace {

const char* env(const char* name) {
    return std::getenv(name);
}

// Terminals known to take the xterm cursor-style sequence although their
// description does not say so (not where TERM names one that does not).
bool knownCursorStyleTerminal(TerminalKind kind) {
    const char* term = std::getenv("TERM");
    const std::string t = term ? term : "";
    if (t.starts_with("linux") || t.starts_with("vt")) return false;
    return traitsOf(kind).cursorStyle;
}

}  // namespace

TerminalOutput::TerminalOutput() : writer_(TerminalStrings{}, Colours::None, true) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw TerminalUnavailable(
            "needs a terminal: standard input and output must both be a terminal window");
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw TerminalUnavailable("needs a full-screen terminal, but TERM is not set");
    }
    // Shown escaped in the messages: TERM could hold an escape sequence.
    const std::string termName = shownText(term);
    if (termName == "dumb" || termName == "unknown") {
        throw TerminalUnavailable("needs a full-screen terminal, but TERM=" + termName +
                                  " cannot place the cursor");
    }
    utf8_ = useUserLocale();
    // Look at the description before anything is sent to the terminal.
    int status = 0;
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        throw TerminalUnavailable("needs a full-screen terminal, but TERM=" + termName +
                                  " is not known on this system");
    }
    strings_ = readTerminalStrings();
    if (strings_.cup.empty() || strings_.clear.empty()) {
        throw TerminalUnavailable("needs a full-screen terminal, but TERM=" + termName +
                                  " cannot place the cursor");
    }
    writer_ = ScreenWriter(strings_, Colours::None, utf8_);
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows_ = ws.ws_row;
        cols_ = ws.ws_col;
    } else if (tigetnum("lines") > 0 && tigetnum("cols") > 0) {
        rows_ = tigetnum("lines");
        cols_ = tigetnum("cols");
    }

    // Raw: every key comes as it is typed, Ctrl-C and Ctrl-S among them; nothing is
    // echoed; what is written goes out as it stands.
    tcgetattr(STDIN_FILENO, &original_);
    program_ = original_;
    program_.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    program_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    program_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    program_.c_cflag |= CS8;
    program_.c_cc[VMIN] = 1;
    program_.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &program_);
    open_ = true;
    writeAll(STDOUT_FILENO, resumeString());
    cursorVisibility_ = 0;
}

TerminalOutput::~TerminalOutput() {
    close();
}

void TerminalOutput::useTerminal(TerminalKind kind) {
    colours_ =
        chooseColours({kind, env, strings_.colours, tigetflag("RGB") == 1 || tigetflag("Tc") == 1});
    writer_.useColours(colours_);
    blanksBesideImage_ = traitsOf(kind).blanksBesideImage;
    writer_.useMonospaceDots(traitsOf(kind).fallbackGlyphsShiftRow);
    // The xterm form of the cursor style takes 0 for "whatever the user has set",
    // which is what we give back; descriptions often reset to a fixed style instead.
    constexpr std::string_view kXtermStyle = "\x1b[%p1%d q";
    cursorStyle_ = capability("Ss");
    cursorReset_ = capability("Se");
    if (cursorStyle_.empty() && knownCursorStyleTerminal(kind)) cursorStyle_ = kXtermStyle;
    if (cursorStyle_ == kXtermStyle) cursorReset_ = "\x1b[0 q";
    if (!cursorStyle_.empty() && cursorReset_.empty())
        cursorReset_ = withParameters(cursorStyle_, 0);
}

std::string TerminalOutput::resumeString() const {
    // The line-drawing set made ready where the terminal needs that (enacs).
    return strings_.smcup + (utf8_ ? std::string{} : strings_.enacs) + strings_.civis;
}

std::string TerminalOutput::leavingString() const {
    // On a screen of its own the program's screen is cleared before it is left: a
    // terminal that reflows that screen when the window grows (tmux does) would
    // otherwise show what is left of it on the user's screen. Where the program drew
    // on the user's screen, the cursor goes to the last row, under the program's last
    // screen, where the shell goes on.
    if (!strings_.rmcup.empty()) return strings_.clear + strings_.rmcup;
    return withParameters(strings_.cup, rows_ - 1, 0);
}

std::string TerminalOutput::restoreString() const {
    // CAN first: it cuts short any escape sequence a signal interrupted.
    std::string s = "\x18";
    s += strings_.rmacs;
    s += strings_.sgr0;
    s += strings_.op;
    if (!cursorStyle_.empty()) s += bytesOf(cursorReset_);
    s += strings_.cnorm;
    // The rows made double-width back to single width, lest the next program find
    // them so: at most the screen's 25, whatever the window's size.
    for (int y : wideRowsShown_) s += withParameters(strings_.cup, y, 0) + "\x1b#5";
    s += leavingString();
    return s;
}

void TerminalOutput::close() {
    if (!open_) return;
    open_ = false;
    writeAll(STDOUT_FILENO, restoreString().substr(1));
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
}

void TerminalOutput::resumed() {
    writer_.forget();
    cursorStyleShown_ = -1;
    cursorVisibility_ = 0;  // the resume string hides it
    imageShown_.clear();
}

std::string TerminalOutput::showCursor(const TermCursor& cursor) {
    std::string out;
    if (!cursor.visible) {
        if (cursorVisibility_ != 0) out += strings_.civis;
        cursorVisibility_ = 0;
        return out;
    }
    const bool insert = cursor.shape == CursorShape::HalfBlock;
    int visibility = 1;
    if (!cursorStyle_.empty()) {
        // Blinking underline, blinking block: the nearest to the PC's two cursors.
        const int style = insert ? 1 : 3;
        if (style != cursorStyleShown_) {
            out += withParameters(cursorStyle_, style);
            cursorStyleShown_ = style;
        }
    } else if (insert && !strings_.cvvis.empty()) {
        visibility = 2;  // "very visible": a block on most terminals that have it
    }
    if (visibility != cursorVisibility_) out += visibility == 2 ? strings_.cvvis : strings_.cnorm;
    cursorVisibility_ = visibility;
    out += writer_.moveTo(cursor.y, cursor.x);
    return out;
}

void TerminalOutput::draw(const Screen& screen, bool force) {
    if (!open_) return;
    if (!force && drawnOnce_ && screen == last_) return;
    last_ = screen;
    drawnOnce_ = true;
    TermGrid frame = composeGrid(screen, rows_, cols_, wideLetters_);
    const Viewport v = viewportFor(screen, rows_, cols_);
    std::vector<bool> wide(static_cast<std::size_t>(frame.rows), false);
    if (frame.wideLines) {
        for (int r = 1; r <= kRows; ++r) {
            if (v.termRow[r] >= 0) wide[static_cast<std::size_t>(v.termRow[r])] = true;
        }
    }
    const int rows = imageRows(screen, v);
    if (rows > 0) {
        // The cells under the image stay blank.
        for (int r = 1; r <= rows; ++r) {
            for (int c = 0; c < kMaxColumns; ++c) frame.at(v.termRow[r], v.left + c) = TermCell{};
        }
    }
    // An image goes away only with a cleared screen, so leaving it (or moving it) clears.
    if (!imageShown_.empty() && rows != imageShownRows_) {
        force = true;
        imageShown_.clear();
    }
    if (force) writer_.forget();
    std::string out = writer_.update(frame, wide);
    out += showCursor(frame.cursor);
    writeAll(STDOUT_FILENO, out);
    if (std::vector<int> now = writer_.wideRows(); now != wideRowsShown_) {
        wideRowsShown_ = std::move(now);
        ttyguard::setRestore(restoreString());
    }
    if (rows > 0) drawImage(screen, v, rows, force);
}

int TerminalOutput::imageRows(const Screen& screen, const Viewport& v) const {
    if (!graphics_.sixel || screen.mode != 2 || screen.width != kMaxColumns || !v.fits ||
        v.cellWidth != 1 || rows_ < kRows ||
        screen.pixels.size() != static_cast<std::size_t>(kPixelWidth) * kPixelHeight) {
        return 0;
    }
    // An image that reaches the terminal's last row makes it scroll: there the last
    // row stays text.
    return v.termRow[kRows] < rows_ - 1 ? kRows : kRows - 1;
}

void TerminalOutput::drawImage(const Screen& screen, const Viewport& v, int rows, bool whole) {
    std::vector<std::uint8_t> colours = pixelScreenColours(screen);
    const SixelGeometry g{graphics_.cellWidth, graphics_.cellHeight};
    std::string out = writer_.saveCursor();  // the cursor where the writer left it, kept
    auto place = [&](int row, int column) {
        out += "\x1b[";
        out += std::to_string(v.termRow[row + 1] + 1);
        out += ';';
        out += std::to_string(v.left + column + 1);
        out += 'H';
    };
    // The cell right of an image that ends at the screen's last column, where the
    // terminal painted it over.
    auto besideImage = [&](int row) {
        const int column = v.left + kMaxColumns;
        if (blanksBesideImage_ && column < cols_) out += writer_.redraw(v.termRow[row + 1], column);
    };
    std::vector<CellRun> runs;
    if (!whole && !imageShown_.empty()) {
        for (const CellRun& run : changedCells(imageShown_, colours)) {
            if (run.row < rows) runs.push_back(run);
        }
        // Many small images cost more than one whole one.
        if (runs.size() > static_cast<std::size_t>(kRows * 4)) whole = true;
    } else {
        whole = true;
    }
    if (whole) {
        place(0, 0);
        out += sixelImage(colours, 0, 0, rows, kMaxColumns, g);
        for (int row = 0; row < rows; ++row) besideImage(row);
    } else {
        if (runs.empty()) return;
        for (const CellRun& run : runs) {
            place(run.row, run.column);
            out += sixelImage(colours, run.row, run.column, 1, run.cells, g);
            if (run.column + run.cells == kMaxColumns) besideImage(run.row);
        }
    }
    out += writer_.restoreCursor();
    writeAll(STDOUT_FILENO, out);
    imageShown_ = std::move(colours);
    imageShownRows_ = rows;
}

void TerminalOutput::resize() {
    if (!open_) return;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows_ = ws.ws_row;
        cols_ = ws.ws_col;
    }
    writer_.forget();
}

void TerminalOutput::beep() {
    if (open_) writeAll(STDOUT_FILENO, strings_.bel);
}

}  // namespace tc
