#include "headless/frame_text.h"

namespace tc {

std::string frameHeader(int number, const Frame& frame) {
    const Screen& s = frame.screen;
    const bool wrap = s.column > s.width;
    // Built by appending: g++ 12 at -O3 takes "literal" + std::string for an overlapping copy.
    std::string h = "=== ";
    h += std::to_string(number);
    h += ": ";
    h += frameKindName(frame.kind);
    if (frame.kind == Frame::Kind::Pause) {
        h += ' ';
        h += std::to_string(frame.pauseSteps);
        h += frame.pauseSteps == 1 ? " step" : " steps";
    }
    h += "; cursor ";
    h += std::to_string(s.row);
    h += ',';
    h += std::to_string(wrap ? s.width : s.column);
    if (wrap) h += " (wrap)";
    h += s.cursorVisible ? " shown; " : " hidden; ";
    h += std::to_string(s.width);
    h += " columns; mode ";
    h += std::to_string(s.mode);
    return h;
}

void printFrame(std::ostream& out, int number, const Frame& frame,
                const FrameTextOptions& options) {
    const Screen& s = frame.screen;
    out << frameHeader(number, frame) << "\n";
    for (int r = 1; r <= kRows; ++r) out << s.rowText(r) << "\n";
    if (options.colors) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (int r = 1; r <= kRows; ++r) {
            std::string line;
            for (int c = 1; c <= s.width; ++c) {
                line += kHex[s.foreground(r, c)];
                line += kHex[s.background(r, c)];
            }
            out << line << "\n";
        }
    }
    if (options.pixels && s.mode == 2) {
        for (int y = 0; y < kPixelHeight; ++y) {
            std::string line(kPixelWidth, '.');
            for (int x = 0; x < kPixelWidth; ++x) {
                if (s.pixel(x, y) != 0) line[static_cast<std::size_t>(x)] = '#';
            }
            out << line << "\n";
        }
    }
}

}  // namespace tc
