#include "reference/schematic_pages.h"

namespace tc {

// Not built yet: the main menu simply draws itself again.
void SchematicPages::run() { (void)con_; }

}  // namespace tc
