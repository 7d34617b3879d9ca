#include "reference/construction_notes.h"

namespace tc {

// Not built yet: the main menu simply draws itself again.
void ConstructionNotes::show() { (void)con_; }

}  // namespace tc
