// x87 extended rounding on a 128-bit long double: the operation is done in 128 bits,
// its exact error found (the sum's error by the two-sum rule, the others by a fused
// multiply-add), and the result rounded to 64 significant bits, to nearest and to even
// on a tie, with the error deciding the values that sit exactly halfway.
#include "console/extended.h"

#if LDBL_MANT_DIG == 113

#include <cstdint>
#include <cstring>

namespace tc::extended {

namespace {

// magnitudeSide: the sign of |exact result| - |v|.
long double roundTo64Bits(long double v, int magnitudeSide) {
    static_assert(sizeof(long double) == 16);
    std::uint64_t half[2];  // little-endian: half[0] the low 64 bits of the significand
    std::memcpy(half, &v, sizeof half);
    const unsigned exponent = static_cast<unsigned>(half[1] >> 48) & 0x7FFFu;
    if (exponent == 0 || exponent == 0x7FFFu) return v;  // zero, tiny, infinite, NaN
    // 112 stored bits; the 64-bit significand keeps the top 63 of them.
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 49) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 48;
    const std::uint64_t dropped = half[0] & kDropped;
    const bool odd = (half[0] >> 49) & 1u;
    bool up = dropped > kHalf;
    if (dropped == kHalf) up = magnitudeSide > 0 || (magnitudeSide == 0 && odd);
    half[0] &= ~kDropped;
    if (up) {
        half[0] += kDropped + 1;
        if (half[0] == 0) ++half[1];  // the carry may also step the exponent: still right
    }
    std::memcpy(&v, half, sizeof half);
    return v;
}

int sign(long double x) {
    return (x > 0) - (x < 0);
}

}  // namespace

long double add(long double a, long double b) {
    const long double s = a + b;
    const long double bb = s - a;
    const long double error = (a - (s - bb)) + (b - bb);  // a + b = s + error, exactly
    return roundTo64Bits(s, sign(error) * sign(s));
}

long double subtract(long double a, long double b) {
    return add(a, -b);
}

long double multiply(long double a, long double b) {
    const long double p = a * b;
    return roundTo64Bits(p, sign(std::fma(a, b, -p)) * sign(p));
}

long double divide(long double a, long double b) {
    const long double q = a / b;
    if (!std::isfinite(q) || q == 0) return q;
    const long double remainder = std::fma(-q, b, a);  // a - q b, exactly
    return roundTo64Bits(q, sign(remainder) * sign(b) * sign(q));
}

long double squareRoot(long double a) {
    const long double s = std::sqrt(a);
    if (!(s > 0) || !std::isfinite(s)) return s;
    return roundTo64Bits(s, sign(std::fma(-s, s, a)));
}

long double nearest(long double a) {
    return roundTo64Bits(a, 0);
}

}  // namespace tc::extended

#endif
