#pragma once

#include "console/console.h"

namespace tc {

class ConstructionNotes {
public:
    explicit ConstructionNotes(Console& console) : con_(console) {}
    void show();

private:
    Console& con_;
};

}  // namespace tc
