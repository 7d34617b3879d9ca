// tesla-coil-script: runs the program headless from a key script and prints the
// screen at every wait. See the README for the script syntax and the output.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "headless/frame_text.h"
#include "headless/run.h"

namespace {

void usage() {
    std::cerr << "usage: tesla-coil-script [--colors] [--pixels] [--final] [--from-menu] [SCRIPT-FILE]\n"
                 "  Reads the key script from SCRIPT-FILE, or from standard input.\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool colors = false, pixels = false, finalOnly = false, fromMenu = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--colors" || a == "--colours") {
            colors = true;
        } else if (a == "--pixels") {
            pixels = true;
        } else if (a == "--from-menu") {
            fromMenu = true;
        } else if (a == "--final") {
            finalOnly = true;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else {
            file = a;
        }
    }
    std::string script;
    if (file.empty()) {
        script.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "tesla-coil-script: cannot read " << file << "\n";
            return 2;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A script file's last newline is the end of the file, not an Enter.
    if (!script.empty() && script.back() == '\n') {
        script.pop_back();
        if (!script.empty() && script.back() == '\r') script.pop_back();
    }

    const tc::FrameTextOptions textOptions{colors, pixels};
    int number = 0;
    tc::Frame last{tc::Frame::Kind::KeyPoll, {}};
    bool haveLast = false;
    tc::HeadlessOptions options;
    options.keepFrames = false;
    options.onFrame = [&](const tc::Frame& f) {
        ++number;
        if (finalOnly) {
            last = f;
            haveLast = true;
        } else {
            tc::printFrame(std::cout, number, f, textOptions);
        }
    };
    tc::HeadlessRun run;
    try {
        run = fromMenu ? tc::runMainMenu(script, options) : tc::runHeadless(script, options);
    } catch (const tc::ScriptError& e) {
        std::cerr << "tesla-coil-script: " << e.what() << "\n";
        return 2;
    }
    if (finalOnly && haveLast) tc::printFrame(std::cout, number, last, textOptions);
    std::cout << "=== end: " << tc::endDescription(run) << "\n";
    return 0;
}
