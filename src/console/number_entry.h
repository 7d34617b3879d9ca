// Turning typed text into numbers and texts, by the rules of line entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/faults.h"

namespace tc {

// The outcome of reading a number entry.
struct NumberEntry {
    enum class Status { Ok, Bad, Overflow, TypeMismatch };
    Status status = Status::Ok;
    float value = 0;
};

// The number rules of a line entry of a number (the whole entry must be the number).
NumberEntry readNumberEntry(std::string_view entry);

// The text rules of a line entry of a text; nothing when the entry is bad.
std::optional<std::string> readTextEntry(std::string_view entry);

// The number a text begins with; what follows is ignored. A magnitude beyond the
// double range is "Overflow", a type character that does not fit is "Type mismatch"
// (both raised as faults).
double textToNumber(std::string_view text, SourcePlace where = SourcePlace::current());

}  // namespace tc
