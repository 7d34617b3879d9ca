// The end after a fault or a break: the report, a wait for one fresh key, the end.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "console/console.h"

namespace tc {

namespace {
// The name the report gives this program's code.
constexpr std::string_view kModuleName = "TCDESIGN";
// Steps of the pause before the wait: a fraction of a second, so that keys still being
// released when the report appears pass before the queue is emptied.
constexpr int kReleasePauseSteps = 200;

// The report names the failing place in this program's own code: its source line, and
// an address of two 16-bit groups, a hash of the source file's name and the line.
std::string faultPlace(const SourcePlace& where) {
    std::string_view file = where.file_name();
    if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    unsigned hash = 0;
    for (char c : file) hash = (hash * 31u + static_cast<unsigned char>(c)) & 0xFFFFu;
    char buf[96];
    std::snprintf(buf, sizeof buf, "line %u of module %.*s at address %04X:%04X", where.line(),
                  static_cast<int>(kModuleName.size()), kModuleName.data(), hash,
                  where.line() & 0xFFFFu);
    return buf;
}
}  // namespace

std::string faultReport(const RuntimeFault& fault) {
    return faultMessage(fault.number) + " in " + faultPlace(fault.where);
}

void Console::endAfterFault(const RuntimeFault& fault) {
    reportLine_ = faultReport(fault);
    lineEnd();
    writeKeepingColours(reportLine_);
    lineEnd();
    waitAndEnd();
}

void Console::endAfterBreak() {
    device_.discardTypedKeys();
    reportLine_ = "*Break*";
    writeKeepingColours(reportLine_);
    waitAndEnd();
}

void Console::waitAndEnd() {
    screen_.cursorVisible = false;
    lineEnd();
    writeKeepingColours("Hit any key to return to system");
    for (int left = kReleasePauseSteps; left > 0;) {
        device_.present(screen_);
        left -= std::clamp(device_.pauseSteps(screen_, left), 1, left);
    }
    device_.discardTypedKeys();
    device_.present(screen_);
    // Any key ends the wait, Ctrl-Break too. Pause holds the program until the next
    // key, which is not passed on: the wait goes on after it.
    while (device_.waitKey(screen_, WaitKind::AnyKey).kind == Key::Kind::Pause) {
        while (device_.waitKey(screen_, WaitKind::AnyKey).kind == Key::Kind::Pause) {
        }
    }
    lineEnd();
    endProgram();
}

}  // namespace tc
