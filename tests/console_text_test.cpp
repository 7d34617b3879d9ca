// The text flow of the console: wrap position, fit rule, scrolling, control characters.
#include <gtest/gtest.h>

#include "harness.h"

namespace tc {
namespace {

HeadlessRun runOn40(const std::function<void(Console&)>& body, std::string_view script = "x") {
    return runHeadless(script, [&](Console& c) {
        c.setWidth(40);
        c.clear();
        body(c);
        c.waitKey();
    });
}

TEST(TextFlow, FullRowLeavesWrapPositionAndOneLineEnd) {
    auto run = runOn40([](Console& c) {
        c.print(std::string(40, 'A'));
        c.printLine();
        c.print("B");
    });
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(s.rowText(1), std::string(40, 'A'));
    EXPECT_EQ(test::trimmed(s, 2), "B");
}

TEST(TextFlow, FitRuleMovesTextToNextRow) {
    auto run = runOn40([](Console& c) {
        c.locate(3, 35);
        c.print("0123456789");
    });
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(test::trimmed(s, 3), "");
    EXPECT_EQ(test::trimmed(s, 4), "0123456789");
}

TEST(TextFlow, LineEndOnRow24ScrollsAndKeepsRow25) {
    auto run = runOn40([](Console& c) {
        c.locate(25, 1);
        c.print("BOTTOM");
        c.locate(1, 1);
        c.print("TOP");
        c.locate(24, 1);
        c.printLine("LAST");
    });
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(test::trimmed(s, 23), "LAST");
    EXPECT_EQ(test::trimmed(s, 25), "BOTTOM");
    EXPECT_EQ(s.row, 24);
    EXPECT_EQ(s.column, 1);
}

TEST(TextFlow, TabAndSpaces) {
    auto run = runOn40([](Console& c) {
        c.locate(2, 10);
        c.tab(5);
        c.print("X");
        c.spaces(40);
        c.spaces(45);
        c.print("Y");
    });
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(s.rowText(3).substr(0, 11), "    X     Y");
}

TEST(TextFlow, CursorDownAtWrapPositionEndsLineFirst) {
    auto run = runOn40([](Console& c) {
        c.print(std::string(40, '-'));
        c.print(kCursorDown);
        c.print("Z");
    });
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(test::trimmed(s, 3), "Z");
}

TEST(MainMenu, DrawsChoicesInBlackLetters) {
    auto run = runMainMenu("x");
    const Screen& s = run.frames.at(0).screen;
    EXPECT_EQ(test::trimmed(s, 4), "   T E S L A   C O I L   D E S I G N");
    EXPECT_EQ(test::trimmed(s, 10), "        RUN DESIGN PROGRAM");
    EXPECT_EQ(s.foreground(10, 9), 0);
    EXPECT_EQ(s.foreground(10, 10), 8);
    EXPECT_EQ(s.background(10, 10), 7);
    EXPECT_EQ(s.row, 22);
    EXPECT_EQ(s.column, 8);
}

}  // namespace
}  // namespace tc
