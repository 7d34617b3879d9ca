// Reading typed numbers and texts.
// (First cut: plain decimal numbers; the full entry rules follow.)
#include "console/number_entry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "console/faults.h"

namespace tc {

namespace {
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
}  // namespace

NumberEntry readNumberEntry(std::string_view entry) {
    std::string compact;
    for (char c : entry) {
        if (!isSkipped(c) && c != '\r') compact += c;
    }
    NumberEntry r;
    if (compact.empty()) return r;
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(compact.c_str(), &end);
    if (end == compact.c_str() || *end != '\0') {
        r.status = NumberEntry::Status::Bad;
        return r;
    }
    if ((errno == ERANGE && std::fabs(d) > 1) ||
        std::fabs(d) > 3.4028235677973366e38) {
        r.status = NumberEntry::Status::Overflow;
        return r;
    }
    r.value = static_cast<float>(d);
    return r;
}

std::optional<std::string> readTextEntry(std::string_view entry) {
    std::size_t i = 0;
    while (i < entry.size() && isSkipped(entry[i])) ++i;
    if (i < entry.size() && entry[i] == '"') {
        const std::size_t close = entry.find('"', i + 1);
        std::string text{entry.substr(i + 1, close == std::string_view::npos ? std::string_view::npos
                                                                              : close - i - 1)};
        if (close != std::string_view::npos) {
            for (std::size_t j = close + 1; j < entry.size(); ++j) {
                if (!isSkipped(entry[j])) return std::nullopt;
            }
        }
        return text;
    }
    const std::size_t comma = entry.find(',', i);
    if (comma != std::string_view::npos) return std::nullopt;
    std::string text{entry.substr(i)};
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

double textToNumber(std::string_view text) {
    std::string s{text};
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace tc
