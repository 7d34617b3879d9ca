#include "console/faults.h"

namespace tc {

void raiseFault(int number, SourcePlace where) {
    throw RuntimeFault{number, where};
}

std::string faultMessage(int number) {
    switch (number) {
        case fault::kIllegalFunctionCall:
            return "Illegal function call";
        case fault::kOverflow:
            return "Overflow";
        case fault::kDivisionByZero:
            return "Division by zero";
        case fault::kTypeMismatch:
            return "Type mismatch";
        default:
            return "Unprintable error";
    }
}

}  // namespace tc
