// The pixel screen of graphics mode, the clock and the random numbers.
// (Graphics drawing comes with the opening screens.)
#include <algorithm>

#include "console/console.h"

namespace tc {

void Console::cellWritten(int, int) {}
void Console::cellsScrolled() {}
void Console::pixelsCleared() {
    if (screen_.mode == 2) std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0);
}

void Console::pset(float, float, int, SourcePlace where) {
    step();
    if (screen_.mode != 2) raiseFault(fault::kIllegalFunctionCall, where);
}

void Console::circle(int, int, float, float, SourcePlace where) {
    step();
    if (screen_.mode != 2) raiseFault(fault::kIllegalFunctionCall, where);
}

void Console::paint(int, int, SourcePlace where) {
    step();
    if (screen_.mode != 2) raiseFault(fault::kIllegalFunctionCall, where);
}

float Console::timer() {
    const TimeOfDay t = device_.timeOfDay();
    const long centi = ((t.hours * 60L + t.minutes) * 60L + t.seconds) * 100L + t.hundredths;
    return static_cast<float>(static_cast<double>(centi) / 100.0);
}

void Console::randomize(double) {}

float Console::rnd() {
    seed_ = static_cast<std::uint32_t>((std::uint64_t{seed_} * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(seed_) / 16777216.0f;
}

}  // namespace tc
