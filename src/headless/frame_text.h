// The text form of frames that tesla-coil-script prints: a header line, the 25 rows,
// and optionally the colours and the pixel screen.
#pragma once

#include <ostream>
#include <string>

#include "headless/headless_device.h"

namespace tc {

struct FrameTextOptions {
    bool colors = false;  // 25 more lines: two hex digits (foreground, background) per cell
    bool pixels = false;  // in graphics mode, 200 more lines of 640 '#' (lit) or '.'
};

// "=== N: kind; cursor R,C[ (wrap)] shown|hidden; W columns; mode M", where a pause's
// kind is followed by its length: "pause 3000 steps".
std::string frameHeader(int number, const Frame& frame);
void printFrame(std::ostream& out, int number, const Frame& frame, const FrameTextOptions& options);

}  // namespace tc
