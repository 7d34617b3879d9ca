// What the terminal sends for keys, as the program receives them.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "terminal/key_decoder.h"

namespace tc {
namespace {

std::deque<Key> decode(std::string_view bytes, bool flush = true) {
    KeyDecoder d;
    d.feed(bytes);
    std::deque<Key> keys;
    d.take(keys, flush);
    return keys;
}

Key ext(int scan) {
    return Key::extended(static_cast<std::uint8_t>(scan));
}
Key chr(int c) {
    return Key::character(static_cast<std::uint8_t>(c));
}

struct Case {
    const char* bytes;
    Key key;
};

TEST(KeyDecoder, SequencesOfTheCommonTerminals) {
    const Case cases[] = {
        // arrows: normal and application cursor mode
        {"\x1b[A", ext(72)},
        {"\x1bOA", ext(72)},
        {"\x1b[B", ext(80)},
        {"\x1b[D", ext(75)},
        {"\x1bOC", ext(77)},
        // Home and End: xterm, VTE, tmux/screen and the Linux console, rxvt
        {"\x1b[H", ext(71)},
        {"\x1bOH", ext(71)},
        {"\x1b[1~", ext(71)},
        {"\x1b[7~", ext(71)},
        {"\x1b[F", ext(79)},
        {"\x1bOF", ext(79)},
        {"\x1b[4~", ext(79)},
        {"\x1b[8~", ext(79)},
        {"\x1b[2~", ext(82)},
        {"\x1b[3~", ext(83)},
        {"\x1b[5~", ext(73)},
        {"\x1b[6~", ext(81)},
        // Ctrl with the cursor keys: xterm style, rxvt style
        {"\x1b[1;5D", ext(115)},
        {"\x1b[1;5C", ext(116)},
        {"\x1b[1;5H", ext(119)},
        {"\x1b[1;5F", ext(117)},
        {"\x1b[5;5~", ext(132)},
        {"\x1b[6;5~", ext(118)},
        {"\x1bOd", ext(115)},
        {"\x1bOc", ext(116)},
        {"\x1b[7^", ext(119)},
        {"\x1b[8^", ext(117)},
        {"\x1b[5^", ext(132)},
        {"\x1b[6^", ext(118)},
        // Shift changes nothing on these keys; Alt with an arrow has its own code
        {"\x1b[1;2A", ext(72)},
        {"\x1b[1;3D", ext(155)},
        // function keys: xterm, VTE, rxvt, the Linux console
        {"\x1bOP", ext(59)},
        {"\x1bOS", ext(62)},
        {"\x1b[11~", ext(59)},
        {"\x1b[[A", ext(59)},
        {"\x1b[[E", ext(63)},
        {"\x1b[15~", ext(63)},
        {"\x1b[17~", ext(64)},
        {"\x1b[21~", ext(68)},
        {"\x1b[23~", ext(133)},
        {"\x1b[24~", ext(134)},
        {"\x1b[1;5P", ext(94)},
        // Alt with a letter or digit
        {"\x1bx", ext(45)},
        {"\x1bX", ext(45)},
        {"\x1b"
         "a",
         ext(30)},
        {"\x1bq", ext(16)},
        {"\x1b"
         "1",
         ext(120)},
        // the Linux console's Pause key
        {"\x1b[P", Key::pauseKey()},
        {"\x1b[Z", ext(15)},
        // plain keys
        {"\x7f", chr(8)},
        {"\b", chr(8)},
        {"\r", chr(13)},
        {"\t", chr(9)},
        {"\x03", chr(3)},
        {"a", chr('a')},
        {"~", chr('~')},
        // beyond ASCII: the code page 437 code
        {"\xc3\xa9", chr(130)},
        {"\xc2\xb0", chr(248)},
        {"\xc2\xbd", chr(171)},
        {"\xe2\x96\x93", chr(178)},
        {"\xc3\x9f", chr(225)},
    };
    for (const Case& c : cases) {
        const auto keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(KeyDecoder, WhatIsNoKeyOfThePcIsDropped) {
    for (const char* bytes : {"\xe2\x82\xac", "\x1b[99~", "\x1b[?1;2c", "\x1b[200~", "\x1b[I",
                              "\xff", "\x80", "\x1b[1;5Q"}) {
        const auto keys = decode(bytes);
        if (std::string_view{bytes} == "\x1b[1;5Q") {
            EXPECT_EQ(keys.size(), 1u);  // Ctrl-F2 is a key
            continue;
        }
        EXPECT_TRUE(keys.empty()) << testing::PrintToString(std::string(bytes));
    }
}

TEST(KeyDecoder, LoneEscapeWaitsThenCounts) {
    KeyDecoder d;
    std::deque<Key> keys;
    d.feed("\x1b");
    d.take(keys, false);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(d.holding());
    d.take(keys, true);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], chr(27));
    EXPECT_FALSE(d.holding());
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReads) {
    KeyDecoder d;
    std::deque<Key> keys;
    for (const char* part : {"\x1b", "[1;", "5D", "\xc3", "\xa9", "\x1b", "O", "P"}) {
        d.feed(part);
        d.take(keys, false);
    }
    EXPECT_EQ(keys, (std::deque<Key>{ext(115), chr(130), ext(59)}));
}

TEST(KeyDecoder, PasteArrivesInOrderNoneLostOrDoubled) {
    const auto keys = decode("ab\x1b[A\r\x1b\x1b[B1\xc3\xa9z", false);
    EXPECT_EQ(keys, (std::deque<Key>{chr('a'), chr('b'), ext(72), chr(13), chr(27), ext(80),
                                     chr('1'), chr(130), chr('z')}));
}

TEST(KeyDecoder, TerminalDescriptionAddsSequences) {
    KeyDecoder d;
    d.addSequence("\x1b[25~", ext(59));
    d.feed("\x1b[25~\x1b[3~");
    std::deque<Key> keys;
    d.take(keys, false);
    EXPECT_EQ(keys, (std::deque<Key>{ext(59), ext(83)}));
}

}  // namespace
}  // namespace tc
