#pragma once

#include "console/console.h"

namespace tc {

class SchematicPages {
public:
    explicit SchematicPages(Console& console) : con_(console) {}
    void run();

private:
    Console& con_;
};

}  // namespace tc
