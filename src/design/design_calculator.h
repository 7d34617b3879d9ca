// The design calculator: its menu and the five design steps.
#pragma once

#include "console/console.h"
#include "design/design_values.h"

namespace tc {

class DesignCalculator {
public:
    DesignCalculator(Console& console, DesignValues& values) : con_(console), values_(values) {}

    // Enters the calculator; returns when the user chooses M.
    void run();

private:
    Console& con_;
    DesignValues& values_;
};

}  // namespace tc
