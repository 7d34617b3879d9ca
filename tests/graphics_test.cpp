// The pixel screen (points, ellipse, fill, text cells as glyphs), the clock and the
// random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "console/font8x8.h"
#include "harness.h"

namespace tc {
namespace {

using Point = std::pair<int, int>;

// A console on the pixel screen, with nothing typed.
struct PixelConsole {
    HeadlessDevice device{{}};
    Console con{device};
    explicit PixelConsole(TimeOfDay clock = {12, 0, 0, 0}) {
        device.clock = clock;
        con.setMode(2);
    }
    int at(int x, int y) const { return con.screen().pixel(x, y); }
    std::set<Point> lit() const {
        std::set<Point> points;
        for (int y = 0; y < kPixelHeight; ++y) {
            for (int x = 0; x < kPixelWidth; ++x) {
                if (at(x, y)) points.insert({x, y});
            }
        }
        return points;
    }
};

TEST(PixelScreen, PointsRoundAndClip) {
    struct Case {
        const char* what;
        std::function<void(Console&)> draw;
        std::set<Point> lit;
    };
    const Case cases[] = {
        {"right of the screen", [](Console& c) { c.pset(640, 10, 1); }, {}},
        {"left of the screen", [](Console& c) { c.pset(-1, 10, 1); }, {}},
        {"below the screen", [](Console& c) { c.pset(10, 200, 1); }, {}},
        {"far off the screen", [](Console& c) { c.pset(1e30f, -1e30f, 1); }, {}},
        {"half to even, down", [](Console& c) { c.pset(10.5f, 20, 1); }, {{10, 20}}},
        {"half to even, up", [](Console& c) { c.pset(11.5f, 20, 1); }, {{12, 20}}},
        {"nearest", [](Console& c) { c.pset(3.4f, 4.6f, 1); }, {{3, 5}}},
        {"corners", [](Console& c) { c.pset(0, 0, 1), c.pset(639, 199, 1); }, {{0, 0}, {639, 199}}},
        {"colour 2 draws 1", [](Console& c) { c.pset(5, 5, 2); }, {{5, 5}}},
        {"colour 255 draws 1", [](Console& c) { c.pset(5, 5, 255); }, {{5, 5}}},
        {"colour 0 erases", [](Console& c) { c.pset(5, 5, 1), c.pset(5, 5, 0); }, {}},
    };
    for (const Case& k : cases) {
        PixelConsole p;
        k.draw(p.con);
        EXPECT_EQ(p.lit(), k.lit) << k.what;
    }
}

TEST(PixelScreen, DrawingNeedsThePixelScreenAndArgumentsInRange) {
    struct Case {
        const char* what;
        bool textMode;
        std::function<void(Console&)> draw;
    };
    const Case cases[] = {
        {"pset in text mode", true, [](Console& c) { c.pset(1, 1, 1); }},
        {"circle in text mode", true, [](Console& c) { c.circle(100, 100, 10, 1); }},
        {"paint in text mode", true, [](Console& c) { c.paint(1, 1); }},
        {"colour above 255", false, [](Console& c) { c.pset(1, 1, 256); }},
        {"negative colour", false, [](Console& c) { c.pset(1, 1, -1); }},
        {"negative radius", false, [](Console& c) { c.circle(100, 100, -2, 1); }},
    };
    for (const Case& k : cases) {
        PixelConsole p;
        if (k.textMode) p.con.setMode(0);
        try {
            k.draw(p.con);
            ADD_FAILURE() << k.what << ": no fault";
        } catch (const RuntimeFault& f) {
            EXPECT_EQ(f.number, 5) << k.what;
        }
    }
}

TEST(PixelScreen, CircleWalksTheOctants) {
    // Radius 3, aspect 1: the midpoint walk lights exactly these 16 points.
    PixelConsole p;
    p.con.circle(10, 10, 3, 1);
    std::set<Point> expected;
    for (auto [dx, dy] : {Point{3, 0}, Point{3, 1}, Point{2, 2}}) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                expected.insert({10 + sx * dx, 10 + sy * dy});
                expected.insert({10 + sx * dy, 10 + sy * dx});
            }
        }
    }
    EXPECT_EQ(p.lit(), expected);
}

TEST(PixelScreen, CircleAspectScalesOneAxis) {
    PixelConsole flat;
    flat.con.circle(171, 52, 70, 1.0f / 3);
    for (Point pt : {Point{241, 52}, Point{101, 52}, Point{171, 29}, Point{171, 75}}) {
        EXPECT_EQ(flat.at(pt.first, pt.second), 1) << pt.first << "," << pt.second;
    }
    for (Point pt : flat.lit()) {
        EXPECT_LE(std::abs(pt.first - 171), 70);
        EXPECT_LE(std::abs(pt.second - 52), 23);
    }

    // Above 1 the aspect's inverse scales the horizontal offsets: 20 * 128/256.
    PixelConsole tall;
    tall.con.circle(100, 100, 20, 2);
    for (Point pt : {Point{100, 80}, Point{100, 120}, Point{110, 100}, Point{90, 100}}) {
        EXPECT_EQ(tall.at(pt.first, pt.second), 1) << pt.first << "," << pt.second;
    }
    EXPECT_EQ(tall.at(111, 100), 0);

    // Off-screen parts are skipped.
    PixelConsole edge;
    edge.con.circle(0, 0, 10, 1);
    EXPECT_EQ(edge.at(10, 0), 1);
    EXPECT_EQ(edge.at(0, 10), 1);
}

TEST(PixelScreen, PaintFillsTheEllipseUpToItsOutline) {
    PixelConsole p;
    p.con.circle(171, 52, 70, 1.0f / 3);
    std::map<int, std::pair<int, int>> span;  // row -> leftmost, rightmost outline pixel
    for (auto [x, y] : p.lit()) {
        auto [it, fresh] = span.try_emplace(y, x, x);
        it->second.first = std::min(it->second.first, x);
        it->second.second = std::max(it->second.second, x);
    }
    p.con.paint(171, 52);
    for (auto [y, lr] : span) {
        for (int x = lr.first; x <= lr.second; ++x) EXPECT_EQ(p.at(x, y), 1) << x << "," << y;
    }
    for (auto [x, y] : p.lit()) {
        ASSERT_TRUE(span.count(y)) << "fill leaked to row " << y;
        EXPECT_GE(x, span[y].first);
        EXPECT_LE(x, span[y].second);
    }
    EXPECT_EQ(p.at(171, 77), 0);
}

TEST(PixelScreen, PaintOfTheWholeScreenAndItsNoOps) {
    PixelConsole p;
    p.con.paint(320, 100);  // one region of 128000 pixels: no deep recursion
    EXPECT_EQ(p.lit().size(), std::size_t{kPixelWidth} * kPixelHeight);

    PixelConsole q;
    q.con.pset(5, 5, 1);
    q.con.paint(5, 5);   // already lit
    q.con.paint(-1, 5);  // off the screen
    q.con.paint(5, 200);
    EXPECT_EQ(q.lit(), (std::set<Point>{{5, 5}}));
}

TEST(PixelScreen, TextCellsAreGlyphs) {
    PixelConsole p;
    auto cellMatches = [&](int row, int column, std::uint8_t ch) {
        const auto& g = glyph8x8(ch);
        for (int dy = 0; dy < 8; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                if (p.at(8 * (column - 1) + dx, 8 * (row - 1) + dy) != ((g[dy] >> (7 - dx)) & 1)) {
                    return false;
                }
            }
        }
        return true;
    };
    p.con.paint(0, 0);  // all lit: a written cell must also clear its dark pixels
    p.con.locate(2, 3);
    p.con.print("A");
    EXPECT_TRUE(cellMatches(2, 3, 'A'));
    EXPECT_EQ(p.at(8 * 3, 8), 1);  // the next cell is untouched

    // A line end on row 24 scrolls whole cell rows; row 24 is freed, row 25 kept.
    p.con.locate(25, 1);
    p.con.print("Z");
    p.con.locate(24, 1);
    p.con.printLine("Q");
    EXPECT_TRUE(cellMatches(1, 3, 'A'));
    EXPECT_TRUE(cellMatches(23, 1, 'Q'));
    for (int y = 184; y < 192; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) ASSERT_EQ(p.at(x, y), 0) << x << "," << y;
    }
    EXPECT_TRUE(cellMatches(25, 1, 'Z'));
    EXPECT_EQ(p.at(100, 195), 1);

    p.con.clear();
    EXPECT_TRUE(p.lit().empty());
    p.con.pset(1, 1, 1);
    p.con.setMode(0);
    p.con.setMode(2);
    EXPECT_TRUE(p.lit().empty());
}

TEST(Glyphs, ShapesOfThePcCharacterSet) {
    auto rows = [](std::uint8_t c) { return glyph8x8(c); };
    const std::array<std::uint8_t, 8> blank{};
    EXPECT_EQ(rows(' '), blank);
    EXPECT_EQ(rows(0), blank);
    EXPECT_EQ(rows(255), blank);
    // The line characters reach the edges of their cells, so frames join up.
    const auto horizontal = rows(0xC4);
    EXPECT_TRUE(std::count(horizontal.begin(), horizontal.end(), 0xFF) >= 1);
    const auto vertical = rows(0xB3);
    EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(),
                            [&](std::uint8_t r) { return r == vertical[0] && r != 0; }));
    EXPECT_EQ(rows(0xDB),
              (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Every character but the blanks has a shape, and the shapes differ.
    std::set<std::array<std::uint8_t, 8>> shapes;
    for (int c = 0; c < 256; ++c) {
        if (c == 0 || c == ' ' || c == 255) continue;
        EXPECT_NE(rows(static_cast<std::uint8_t>(c)), blank) << c;
        shapes.insert(rows(static_cast<std::uint8_t>(c)));
    }
    EXPECT_EQ(shapes.size(), 253u);
}

TEST(Clock, SecondsSinceMidnightInSinglePrecision) {
    struct Case {
        TimeOfDay t;
        float seconds;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0.0f},
        {{0, 0, 1, 5}, 1.05f},
        {{12, 0, 0, 0}, 43200.0f},
        {{23, 59, 59, 99}, 86399.9921875f},  // only steps of 1/128 second left
    };
    for (const Case& k : cases) {
        PixelConsole p(k.t);
        EXPECT_EQ(p.con.timer(), k.seconds) << k.t.hours << ":" << k.t.minutes;
    }
}

TEST(RandomNumbers, SequenceFromTheStartSeed) {
    PixelConsole p;
    EXPECT_EQ(p.con.rnd(), 0.7055475115776062f);
    EXPECT_EQ(p.con.rnd(), 0.5334240198135376f);
    EXPECT_EQ(p.con.rnd(), 0.5795186161994934f);
}

TEST(RandomNumbers, FullPeriodNeverReachesOne) {
    PixelConsole p;
    const std::uint32_t start = p.con.seed();
    float highest = 0;
    int zeros = 0;
    constexpr long kPeriod = 1L << 24;
    for (long i = 0; i < kPeriod; ++i) {
        const float r = p.con.rnd();
        highest = std::max(highest, r);
        if (r == 0) {
            ++zeros;
            EXPECT_EQ(p.con.seed(), 0u);
        }
    }
    EXPECT_EQ(highest, 16777215.0f / 16777216.0f);
    EXPECT_LT(highest, 1.0f);
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(p.con.seed(), start);  // every 24-bit seed once, then round again
}

TEST(RandomNumbers, ReseedingKeepsTheLowByte) {
    PixelConsole p;
    // 43200 is 40E5 1800 0000 0000: 40E5 XOR 1800 = 58E5 into bits 8 to 23.
    p.con.randomize(43200.0);
    EXPECT_EQ(p.con.seed(), 0x58E500u);
    const float first = p.con.rnd();
    const std::uint32_t lowByte = p.con.seed() & 0xFF;
    p.con.randomize(43200.0);
    EXPECT_EQ(p.con.seed(), 0x58E500u | lowByte);
    // The same value again gives the same sequence only if the low byte is the same.
    EXPECT_NE(p.con.rnd(), first);

    PixelConsole q;
    q.con.randomize(43200.0);
    EXPECT_EQ(q.con.rnd(), first);
}

}  // namespace
}  // namespace tc
