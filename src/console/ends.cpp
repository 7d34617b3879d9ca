// The end after a fault or a break: the report, a wait for one fresh key, the end.
#include <cstdio>
#include <string_view>

#include "console/console.h"

namespace tc {

namespace {
// The report names the place in this program's own code: the source line, and an
// address made of a 16-bit hash of the source file and the line.
std::string faultPlace(const SourcePlace& where) {
    std::string_view file = where.file_name();
    if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    unsigned hash = 0;
    for (char c : file) hash = (hash * 31u + static_cast<unsigned char>(c)) & 0xFFFFu;
    char buf[96];
    std::snprintf(buf, sizeof buf, "line %u of module TCDESIGN at address %04X:%04X",
                  static_cast<unsigned>(where.line()), hash, static_cast<unsigned>(where.line() & 0xFFFFu));
    return buf;
}
}  // namespace

void Console::endAfterFault(const RuntimeFault& fault) {
    reportLine_ = faultMessage(fault.number) + " in " + faultPlace(fault.where);
    lineEnd();
    for (char ch : reportLine_) writeChar(static_cast<std::uint8_t>(ch));
    lineEnd();
    waitAndEnd();
}

void Console::endAfterBreak() {
    device_.discardTypedKeys();
    reportLine_ = "*Break*";
    for (char ch : reportLine_) writeChar(static_cast<std::uint8_t>(ch));
    waitAndEnd();
}

void Console::waitAndEnd() {
    lineEnd();
    for (char ch : std::string_view{"Hit any key to return to system"}) {
        writeChar(static_cast<std::uint8_t>(ch));
    }
    // A short pause lets keys still being released pass; then only a fresh key counts.
    for (int i = 0; i < 200; ++i) {
        device_.present(screen_);
        device_.pauseStep(screen_);
    }
    device_.discardTypedKeys();
    device_.present(screen_);
    for (;;) {
        const Key k = device_.waitKey(screen_, WaitKind::AnyKey);
        if (k.kind == Key::Kind::Char || k.kind == Key::Kind::Extended) break;
    }
    lineEnd();
    endProgram();
}

}  // namespace tc
