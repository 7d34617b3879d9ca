// The one display rule for numbers: at most seven significant digits, a sign
// character (blank or minus), fixed or exponent form.
#pragma once

#include <string>

namespace tc {

std::string formatNumber(float x);

}  // namespace tc
