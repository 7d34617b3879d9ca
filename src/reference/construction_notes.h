// The construction notes of the main menu's C choice: building advice for the
// four parts of a coil, ten pages with an Enter prompt under each.
#pragma once

#include <span>

#include "console/console.h"
#include "reference/print_steps.h"

namespace tc {

class ConstructionNotes {
public:
    explicit ConstructionNotes(Console& console) : con_(console) {}
    // Clears to the page colours, shows the ten pages and returns after the last prompt.
    void show();

    // The whole text after the clear, page breaks included.
    static std::span<const PrintStep> steps();

private:
    Console& con_;
};

}  // namespace tc
