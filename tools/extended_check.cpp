// extended-check: the extended-precision operations on many seeded operand pairs,
// each result printed exactly. The native x86 build (the x87's own rounding) and the
// web build (a 128-bit long double rounded as the x87 rounds) must print the same.
// Usage: extended-check [COUNT] [SEED]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "console/extended.h"

namespace {

// A value with a 64-bit significand: random bits, often with the low ones clear (as
// values made from floats are), so that sums and products land on halfway cases.
long double operand(std::mt19937_64& random) {
    std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int clear = static_cast<int>(random() % 4) * 16;  // 0, 16, 32 or 48 low bits
    if (clear > 0) significand &= ~((std::uint64_t{1} << clear) - 1);
    const int exponent = static_cast<int>(random() % 41) - 20 - 63;
    const long double v = std::ldexp(static_cast<long double>(significand), exponent);
    return (random() & 1) ? -v : v;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    namespace x = tc::extended;
    for (long i = 0; i < count; ++i) {
        const long double a = operand(random);
        long double b = operand(random);
        if (i % 4 == 3) {
            // Half a last place of a, and a little more: the 128-bit sum lands exactly
            // halfway and only the lost rest tells which way the x87 rounds.
            int e = 0;
            std::frexp(a, &e);
            const auto more =
                static_cast<long double>((std::uint64_t{1} << 63) + (random() & 0xFF) + 1);
            b = std::copysign(std::ldexp(more, e - 64 - 64), (random() & 1) ? a : -a);
        }
        std::printf("%.25Le %.25Le %.25Le %.25Le %.25Le\n", x::add(a, b), x::subtract(a, b),
                    x::multiply(a, b), x::divide(a, b), x::squareRoot(std::fabs(a)));
    }
    return 0;
}
