#pragma once

#include "console/console.h"

namespace tc {

class TheoryPages {
public:
    explicit TheoryPages(Console& console) : con_(console) {}
    void showTheory();

private:
    Console& con_;
};

}  // namespace tc
