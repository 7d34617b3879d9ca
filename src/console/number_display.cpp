// formatNumber: sixteen correctly rounded digits of the exact binary value, then
// seven with half up, then the fixed or exponent form.
#include "console/number_display.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tc {

std::string formatNumber(float x) {
    if (x == 0) return " 0";  // zero of either sign
    char buf[64];
    // %.15e: 16 significant digits of the exact value, correctly rounded,
    // as d.ddddddddddddddde+XX.
    std::snprintf(buf, sizeof buf, "%.15e", std::fabs(static_cast<double>(x)));
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);  // power of ten of the first digit
    char digits[8] = {buf[0], buf[2], buf[3], buf[4], buf[5], buf[6], buf[7], '\0'};
    if (buf[8] >= '5') {  // the eighth digit: half rounds up, carrying leftwards
        int i = 6;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            std::strcpy(digits, "1");
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    int n = static_cast<int>(std::strlen(digits));
    while (n > 1 && digits[n - 1] == '0') digits[--n] = '\0';
    const int p = exponent - (n - 1);  // value = digits x 10^p

    char out[32];
    int len = 0;
    out[len++] = x < 0 ? '-' : ' ';
    auto put = [&](char c) { out[len++] = c; };
    if (p >= -7 && p + n <= 7) {
        if (p >= 0) {
            for (int i = 0; i < n; ++i) put(digits[i]);
            for (int i = 0; i < p; ++i) put('0');
        } else if (p + n > 0) {
            for (int i = 0; i < p + n; ++i) put(digits[i]);
            put('.');
            for (int i = p + n; i < n; ++i) put(digits[i]);
        } else {
            put('.');
            for (int i = 0; i < -(p + n); ++i) put('0');
            for (int i = 0; i < n; ++i) put(digits[i]);
        }
    } else {
        put(digits[0]);
        if (n > 1) {
            put('.');
            for (int i = 1; i < n; ++i) put(digits[i]);
        }
        const int e = p + n - 1;
        len += std::snprintf(out + len, sizeof out - static_cast<std::size_t>(len), "E%c%02d",
                             e < 0 ? '-' : '+', e < 0 ? -e : e);
    }
    return std::string(out, static_cast<std::size_t>(len));
}

}  // namespace tc
