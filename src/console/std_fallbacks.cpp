// The from_chars stand-in: exact decimal-to-binary rounding. A close guess is moved
// to the right double by comparing the decimal number exactly with the midpoints
// between neighbouring doubles, in a small big-integer arithmetic.
#include "console/std_fallbacks.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tc {

namespace {

// An unsigned integer as 32-bit limbs, least significant first; only what the
// comparison needs.
class BigNumber {
public:
    explicit BigNumber(std::uint64_t v) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }
    void multiplyAdd(std::uint32_t m, std::uint32_t add) {
        std::uint64_t carry = add;
        for (auto& limb : limbs_) {
            const std::uint64_t p = std::uint64_t{limb} * m + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void multiplyByPowerOf10(long n) {
        for (; n >= 9; n -= 9) multiplyAdd(1000000000u, 0);
        for (; n > 0; --n) multiplyAdd(10u, 0);
    }
    void shiftLeft(long bits) {
        if (limbs_.empty() || bits <= 0) return;
        const int part = static_cast<int>(bits % 32);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (auto& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    }
    friend int compare(const BigNumber& a, const BigNumber& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// A finite x >= 0 as significand x 2^exponent, the significand counted in x's last place.
struct Binary {
    std::uint64_t significand;
    long exponent;
};
Binary decompose(double x) {
    constexpr long kLastPlaceOfDenormals = -1074;
    if (x == 0) return {0, kLastPlaceOfDenormals};
    int e = 0;
    const double m = std::frexp(x, &e);  // x = m x 2^e, 0.5 <= m < 1
    long exponent = e - 53;
    if (exponent < kLastPlaceOfDenormals) exponent = kLastPlaceOfDenormals;
    return {static_cast<std::uint64_t>(std::ldexp(m, static_cast<int>(e - exponent))), exponent};
}

// The decimal number digits x 10^scale, compared exactly with the midpoint between x
// and the next double up, (2 significand + 1) x 2^(exponent - 1): -1, 0 or 1.
int compareWithMidpointAbove(const BigNumber& digits, long scale, double x) {
    const Binary b = decompose(x);
    BigNumber left = digits;
    BigNumber right(2 * b.significand + 1);
    const long twos = b.exponent - 1;
    if (scale >= 0) {
        left.multiplyByPowerOf10(scale);
    } else {
        right.multiplyByPowerOf10(-scale);
    }
    if (twos >= 0) {
        right.shiftLeft(twos);
    } else {
        left.shiftLeft(-twos);
    }
    return compare(left, right);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

FromCharsFallbackResult fromCharsFallback(const char* first, const char* last, double& value) {
    const char* p = first;
    BigNumber digits(0);
    long double guess = 0;
    bool nonzero = false;
    long significantDigits = 0;
    for (; p != last && isDigit(*p); ++p) {
        digits.multiplyAdd(10, static_cast<std::uint32_t>(*p - '0'));
        guess = guess * 10 + (*p - '0');
        nonzero = nonzero || *p != '0';
        if (nonzero) ++significantDigits;
    }
    if (p == first) return {first, std::errc::invalid_argument};
    long scale = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = false;
        if (q != last && (*q == '+' || *q == '-')) {
            negative = *q == '-';
            ++q;
        }
        if (q != last && isDigit(*q)) {
            for (; q != last && isDigit(*q); ++q) {
                if (scale < 100000) scale = scale * 10 + (*q - '0');
            }
            if (negative) scale = -scale;
            p = q;
        }
    }
    if (!nonzero) {
        value = 0;
        return {p, std::errc{}};
    }
    // Far outside the range the answer is plain without the exact comparison, which
    // would grow with the exponent: at least 10^309 overflows, below 10^-324 is zero.
    const long magnitude = significantDigits - 1 + scale;  // of the first digit
    if (magnitude > 308 || magnitude < -325) return {p, std::errc::result_out_of_range};
    // The guess need not be close for the result to be right, only for it to be quick.
    constexpr double kMax = std::numeric_limits<double>::max();
    const long double scaled = guess * std::pow(10.0L, static_cast<long double>(scale));
    double x = std::isfinite(scaled) && scaled < kMax ? static_cast<double>(scaled) : kMax;
    if (!(x >= 0)) x = 0;
    const auto odd = [](double d) { return (decompose(d).significand & 1u) != 0; };
    for (;;) {
        const int above = compareWithMidpointAbove(digits, scale, x);
        if (above > 0 || (above == 0 && odd(x))) {
            if (x == kMax) return {p, std::errc::result_out_of_range};
            x = std::nextafter(x, std::numeric_limits<double>::infinity());
            continue;
        }
        if (x > 0) {
            const double below = std::nextafter(x, 0.0);
            const int under = compareWithMidpointAbove(digits, scale, below);
            if (under < 0 || (under == 0 && odd(x))) {
                x = below;
                continue;
            }
        }
        break;
    }
    if (x == 0) return {p, std::errc::result_out_of_range};
    value = x;
    return {p, std::errc{}};
}

}  // namespace tc
