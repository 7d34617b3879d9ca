// The extended precision the program's expressions are evaluated in: the 64-bit
// significand of the x87 (80-bit) long double. Where long double is that type, these
// are the plain operators. Where it is wider (the 128-bit long double of WebAssembly
// and other targets), each result is rounded to a 64-bit significand, exactly as the
// x87 rounds it, so that every build shows the same digits.
#pragma once

#include <cfloat>
#include <cmath>

namespace tc::extended {

#if LDBL_MANT_DIG == 113
long double add(long double a, long double b);
long double subtract(long double a, long double b);
long double multiply(long double a, long double b);
long double divide(long double a, long double b);
long double squareRoot(long double a);
// A value from a library function, to the nearest 64-bit significand.
long double nearest(long double a);
#else
constexpr long double add(long double a, long double b) {
    return a + b;
}
constexpr long double subtract(long double a, long double b) {
    return a - b;
}
constexpr long double multiply(long double a, long double b) {
    return a * b;
}
constexpr long double divide(long double a, long double b) {
    return a / b;
}
inline long double squareRoot(long double a) {
    return std::sqrt(a);
}
constexpr long double nearest(long double a) {
    return a;
}
#endif

}  // namespace tc::extended
