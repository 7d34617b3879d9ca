// tesla-coil-script-batch: many key scripts through the program from its main menu in
// one process, for comparing builds (native and WebAssembly) on thousands of runs.
// Reads the scripts from standard input, separated by NUL bytes; prints one line a
// script: a 64-bit FNV-1a hash of exactly what tesla-coil-script --from-menu prints
// for it. A script whose hashes differ is then looked at with tesla-coil-script.
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "headless/frame_text.h"
#include "headless/run.h"

namespace {

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

int main() {
    const std::string all(std::istreambuf_iterator<char>(std::cin), {});
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find('\0', at);
        if (end == std::string::npos) end = all.size();
        const std::string script = all.substr(at, end - at);
        at = end + 1;

        std::ostringstream out;
        int number = 0;
        tc::HeadlessOptions options;
        options.keepFrames = false;
        options.onFrame = [&](const tc::Frame& f) { tc::printFrame(out, ++number, f, {}); };
        try {
            const tc::HeadlessRun run = tc::runMainMenu(script, options);
            out << "=== end: " << tc::endDescription(run) << "\n";
        } catch (const tc::ScriptError& e) {
            out << "bad script: " << e.what() << "\n";
        }
        std::printf("%016" PRIx64 "\n", fnv1a(out.str()));
    }
    return 0;
}
