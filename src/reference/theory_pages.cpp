#include "reference/theory_pages.h"

namespace tc {

// Not built yet: the main menu simply draws itself again.
void TheoryPages::showTheory() { (void)con_; }

}  // namespace tc
