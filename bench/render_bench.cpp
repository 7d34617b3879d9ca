// Measures the renderer (not a test): the time to render a full 80 x 25 screen to
// the 640 x 200 grid, a 40-column screen, the pixel screen, the 704 x 464 image from
// the grid, both steps together, and (where built with libpng) one PNG file.
//   build/render-bench [rounds]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/renderer.h"
#ifdef TC_HAVE_PNG
#include "render/png_writer.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Every cell in use: all 256 codes and all attributes, the cursor shown.
tc::Screen textScreen(int width) {
    tc::Screen s;
    s.width = width;
    for (int r = 1; r <= tc::kRows; ++r) {
        for (int c = 1; c <= width; ++c) {
            const int i = (r - 1) * width + (c - 1);
            s.at(r, c) = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13)};
        }
    }
    s.row = 12;
    s.column = 30;
    s.cursorVisible = true;
    s.border = 8;
    return s;
}

tc::Screen pixelScreen() {
    tc::Screen s;
    s.mode = 2;
    s.pixels.resize(static_cast<std::size_t>(tc::kPixelWidth) * tc::kPixelHeight);
    for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = (i * 2654435761u) >> 31 & 1;
    return s;
}

// Runs f rounds times (after a few to warm up) and prints the minimum and median.
void measure(const char* what, int rounds, const std::function<void()>& f) {
    for (int i = 0; i < 20; ++i) f();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        f();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("%-44s min %8.1f us   median %8.1f us   (%d rounds)\n", what, us.front(),
                us[us.size() / 2], rounds);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const tc::Screen text80 = textScreen(80), text40 = textScreen(40), pixels = pixelScreen();
    auto grid = std::make_unique<tc::PcPixels>();
    std::vector<std::uint8_t> rgba;
    volatile int sink = 0;

    measure("renderPixels, 80 x 25 text (target < 500 us)", rounds, [&] {
        tc::renderPixels(text80, *grid);
        sink = sink + grid->index[1000];
    });
    measure("renderPixels, 40 x 25 text", rounds, [&] {
        tc::renderPixels(text40, *grid);
        sink = sink + grid->index[1000];
    });
    measure("renderPixels, the 640 x 200 pixel screen", rounds, [&] {
        tc::renderPixels(pixels, *grid);
        sink = sink + grid->index[1000];
    });
    tc::renderPixels(text80, *grid);
    measure("toImage, 704 x 464 RGBA", rounds, [&] {
        tc::toImage(*grid, rgba);
        sink = sink + rgba[5000];
    });
    measure("renderImage, 80 x 25 text to 704 x 464 RGBA", rounds, [&] {
        const auto image = tc::renderImage(text80);
        sink = sink + image[5000];
    });
#ifdef TC_HAVE_PNG
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("render-bench-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    measure("writeScreenPng, 80 x 25 text (palette PNG)", std::max(1, rounds / 20), [&] {
        if (!tc::writeScreenPng(file, text80, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    });
    std::printf("%-44s %ju bytes\n", "  its file",
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
#endif
    return sink == -1;
}
