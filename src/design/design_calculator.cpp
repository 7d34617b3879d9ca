#include "design/design_calculator.h"

namespace tc {

// Not built yet: the main menu simply draws itself again.
void DesignCalculator::run() {
    (void)con_;
    (void)values_;
}

}  // namespace tc
