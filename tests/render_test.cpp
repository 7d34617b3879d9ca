// The screen as a PC showed it: glyphs, colours, the cursor, the border, the pixel
// screen, and the image made from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "render/renderer.h"

namespace tc {
namespace {

// A block of the grid as text: one hex digit (the colour number) a PC pixel.
std::string picture(const PcPixels& p, int x0, int y0, int w, int h) {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) s += "0123456789ABCDEF"[p.at(x, y)];
        s += '\n';
    }
    return s;
}

std::unique_ptr<PcPixels> render(const Screen& screen) {
    auto p = std::make_unique<PcPixels>();
    renderPixels(screen, *p);
    return p;
}

Rgb imagePixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kImageWidth + x) * 4;
    EXPECT_EQ(rgba[i + 3], 255);
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

TEST(Render, FortyColumnGlyphIsDoubledAcross) {
    test::Bench b;  // 40 columns
    b.console.color(14, 1);
    b.console.locate(2, 3);
    b.console.print("A");
    const auto p = render(b.screen());
    // Cell (2, 3) covers x 32-47, y 8-15; one column of the cell on each side.
    EXPECT_EQ(picture(*p, 31, 8, 18, 8),
              "01111EEEEEE1111110\n"
              "011EEEE11EEEE11110\n"
              "0EEEE111111EEEE110\n"
              "0EEEEEEEEEEEEEE110\n"
              "0EEEE111111EEEE110\n"
              "0EEEE111111EEEE110\n"
              "0EEEE111111EEEE110\n"
              "011111111111111110\n");
}

TEST(Render, EightyColumnGlyphAndBlinkDrawnSteady) {
    test::Bench b{{}, 80};
    b.console.color(16 + 4, 7);  // blinking red on light grey
    b.console.locate(1, 2);
    b.console.print("T");
    const auto p = render(b.screen());
    EXPECT_EQ(picture(*p, 7, 0, 10, 8),
              "0744444470\n"
              "0744444470\n"
              "0747447470\n"
              "0777447770\n"
              "0777447770\n"
              "0777447770\n"
              "0774444770\n"
              "0777777770\n");
}

TEST(Render, CursorUnderlineAndHalfBlockInTheCellsForeground) {
    test::Bench b;  // 40 columns
    b.console.color(2, 7);
    b.console.print(std::string(40, ' '));  // leaves the cursor at the wrap position
    Screen s = b.screen();
    ASSERT_EQ(s.column, 41);
    s.cursorVisible = true;
    s.cursorShape = CursorShape::Underline;
    // At the wrap position the cursor shows in the last column (x 624-639), rows 6 and 7.
    EXPECT_EQ(picture(*render(s), 622, 4, 18, 4),
              "777777777777777777\n"
              "777777777777777777\n"
              "772222222222222222\n"
              "772222222222222222\n");
    s.cursorShape = CursorShape::HalfBlock;
    EXPECT_EQ(picture(*render(s), 622, 0, 18, 8),
              "777777777777777777\n"
              "777777777777777777\n"
              "777777777777777777\n"
              "777777777777777777\n"
              "772222222222222222\n"
              "772222222222222222\n"
              "772222222222222222\n"
              "772222222222222222\n");
    s.cursorVisible = false;
    EXPECT_EQ(render(s)->at(630, 7), 7);
}

TEST(Render, PixelScreenIsWhiteOnBlackWithABlackBorder) {
    test::Bench b{{}, 80};
    b.console.color(7, 0, 5);
    b.console.setMode(2);
    b.console.pset(0, 0, 1);
    b.console.pset(639, 199, 1);
    const auto p = render(b.screen());
    EXPECT_EQ(p->border, 0);
    EXPECT_EQ(p->at(0, 0), 15);
    EXPECT_EQ(p->at(1, 0), 0);
    EXPECT_EQ(p->at(639, 199), 15);
    EXPECT_EQ(p->at(638, 199), 0);
}

TEST(Render, ImageDoublesRowsInsideTheBorder) {
    auto p = std::make_unique<PcPixels>();
    p->border = 4;
    p->index[0] = 9;                              // top left
    p->index[kGridWidth * kGridHeight - 1] = 14;  // bottom right
    std::vector<std::uint8_t> rgba;
    toImage(*p, rgba);
    ASSERT_EQ(rgba.size(), std::size_t{kImageWidth} * kImageHeight * 4);
    const Rgb red{0xAA, 0x00, 0x00}, lightBlue{0x55, 0x55, 0xFF}, yellow{0xFF, 0xFF, 0x55};
    const Rgb black{0, 0, 0};
    EXPECT_EQ(imagePixel(rgba, 0, 0), red);
    EXPECT_EQ(imagePixel(rgba, 31, 32), red);
    EXPECT_EQ(imagePixel(rgba, 32, 31), red);
    EXPECT_EQ(imagePixel(rgba, 32, 32), lightBlue);
    EXPECT_EQ(imagePixel(rgba, 32, 33), lightBlue);
    EXPECT_EQ(imagePixel(rgba, 33, 32), black);
    EXPECT_EQ(imagePixel(rgba, 32, 34), black);
    EXPECT_EQ(imagePixel(rgba, 671, 430), yellow);
    EXPECT_EQ(imagePixel(rgba, 671, 431), yellow);
    EXPECT_EQ(imagePixel(rgba, 671, 429), black);
    EXPECT_EQ(imagePixel(rgba, 672, 431), red);
    EXPECT_EQ(imagePixel(rgba, 671, 432), red);
    EXPECT_EQ(imagePixel(rgba, 703, 463), red);
}

}  // namespace
}  // namespace tc
