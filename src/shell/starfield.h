// The star field's memory: the points lit in the 50 slots, where the current cycle
// stands, and the point of the current step. It lives for the whole run and is not
// reset when the star field draws its screen again.
#pragma once

#include <array>

namespace tc {

struct StarfieldState {
    static constexpr int kSlots = 50;
    static constexpr int kCyclesPerScreen = 10;

    // Slots 1 to 50 (index 0 unused). All start at 0, so the first cycle of the
    // run erases the pixel (0, 0) where older points would be.
    std::array<float, kSlots + 1> pointX{};
    std::array<float, kSlots + 1> pointY{};
    float slot = 0;
    float cycle = 0;
    float newX = 0;
    float newY = 0;
};

}  // namespace tc
