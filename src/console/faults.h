// The ways the program stops: a numbered run-time fault, Ctrl-Break, and the end
// itself. They are thrown; only the program's top level catches them.
#pragma once

#include <source_location>
#include <string>

namespace tc {

namespace fault {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
}  // namespace fault

struct RuntimeFault {
    int number;
    std::source_location where;
};

[[noreturn]] void raiseFault(int number,
                             std::source_location where = std::source_location::current());

// The message of a fault number, "Unprintable error" for one without a message.
std::string faultMessage(int number);

// Ctrl-Break noticed between two steps.
struct BreakSignal {};

// Console::endProgram: the program is over; main returns this exit code.
struct ProgramEnd {
    int exitCode = 0;
};

}  // namespace tc
