// The wiring schematic and the two pictorials of typical primaries, shown one after
// the other from the main menu.
#pragma once

#include <span>

#include "console/console.h"
#include "reference/print_steps.h"

namespace tc {

class SchematicPages {
public:
    explicit SchematicPages(Console& console) : con_(console) {}
    void run();

private:
    void showSchematic();
    void showPictorial(std::span<const PrintStep> picture);

    Console& con_;
};

}  // namespace tc
