// The drawing room of the terminal front-end: takes the terminal over (its modes,
// the program's own screen where it has one), shows each screen through the screen
// writer as the cells that changed, places and shapes the cursor, lays the sixel
// image over the cells, and gives the terminal back as the user had it.
#pragma once

#include <termios.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_choice.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_grid.h"
#include "terminal/terminal_host.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminfo.h"

namespace tc {

// No terminal that can show the program: what is missing, in one line.
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalOutput {
public:
    // Takes over the terminal on standard input and output; throws TerminalUnavailable.
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // Gives the screen back; the destructor does it too.
    void close();
    bool isOpen() const { return open_; }

    // What the terminal is, once it has answered (or not): its colours and cursor.
    void useTerminal(TerminalKind kind);
    // Shows the screen unless it is the one shown last; force: every cell, as after a
    // resize.
    void draw(const Screen& screen, bool force);
    // Draws the pixel screen as sixel images where the terminal has them.
    void useGraphics(const GraphicsSupport& graphics) { graphics_ = graphics; }
    // Draws 40-column screens as double-width lines.
    void useWideLetters(bool wide) { wideLetters_ = wide; }
    // The PC colours go out as exact 24-bit colours.
    bool trueColour() const { return colours_ == Colours::Direct; }
    Colours colours() const { return colours_; }
    // Takes the window's new size from the terminal.
    void resize();
    // The program goes on after a stop: what the terminal shows is not known.
    void resumed();
    void beep();

    // The modes of the terminal before it was taken over, and the program's own.
    const termios& originalModes() const { return original_; }
    const termios& programModes() const { return program_; }
    // The bytes that give the screen back (colours, cursor, line widths, the user's
    // own screen), worked out in advance for the signal guard, and again whenever
    // they change (the size, the rows made double-width).
    std::string restoreString() const;
    // The bytes that take the terminal over again after a stop.
    std::string resumeString() const;

private:
    // The last of the restore: the program's own screen cleared and left, or the
    // cursor under its screen.
    std::string leavingString() const;
    std::string showCursor(const TermCursor& cursor);
    // How many rows of the pixel screen go out as an image (0: none, drawn as text).
    int imageRows(const Screen& screen, const Viewport& v) const;
    // After the cells: the image where it changed since it was last sent.
    void drawImage(const Screen& screen, const Viewport& v, int rows, bool whole);

    bool open_ = false;
    termios original_{}, program_{};
    TerminalStrings strings_;
    int rows_ = 24, cols_ = 80;
    Colours colours_ = Colours::None;
    bool utf8_ = true;  // the locale is UTF-8: every glyph goes out as it is
    ScreenWriter writer_;

    std::string cursorStyle_;  // the terminal's "set cursor style" string, if any
    std::string cursorReset_;
    int cursorStyleShown_ = -1;
    int cursorVisibility_ = -1;

    Screen last_;
    bool drawnOnce_ = false;
    bool wideLetters_ = false;
    std::vector<int> wideRowsShown_;  // terminal rows now double-width

    GraphicsSupport graphics_;
    bool blanksBesideImage_ = false;  // the terminal paints the cell right of an image
    std::vector<std::uint8_t> imageShown_;  // colours of the image on the terminal, if any
    int imageShownRows_ = 0;
};

}  // namespace tc
