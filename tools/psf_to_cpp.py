#!/usr/bin/env python3
"""Builds src/console/font8x8.cpp, the 8 x 8 glyphs of the pixel screen.

The glyphs come from 8 x 8 Linux console fonts with Unicode tables, by default
Uni2-VGA8.psf.gz and FullGreek-VGA8.psf.gz of Debian's console-setup-linux
package (two members of one VGA-style family):

    apt-get install console-setup-linux
    tools/psf_to_cpp.py > src/console/font8x8.cpp

Each PC character is looked up by the code point that src/console/cp437.cpp gives
it, so the pixel screen shows the same shapes as the text screen names. A font's
table also lists stand-ins (a single line for a double one, a Latin letter for a
Greek one); only a glyph listed first for the code point counts, from the first
font that has one. The pointers are taken as the fonts' triangles, and the shapes
the fonts lack or get wrong are drawn below. The build does not need the fonts:
the output is committed.

Usage: psf_to_cpp.py [FONT.psf[.gz] ...] [--cp437 src/console/cp437.cpp]
"""
import argparse
import gzip
import os
import re
import struct
import sys

DEFAULT_FONTS = [
    "/usr/share/consolefonts/Uni2-VGA8.psf.gz",
    "/usr/share/consolefonts/FullGreek-VGA8.psf.gz",
]
PACKAGE = "console-setup-linux"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CP437 = os.path.join(HERE, "..", "src", "console", "cp437.cpp")

# Stand-ins within the font: the PC's pointers are drawn like these triangles.
ALTERNATES = {
    0x25BA: [0x25B6, 0x25B8],  # black right-pointing pointer
    0x25C4: [0x25C0, 0x25C2],  # black left-pointing pointer
}

# Shapes drawn here, ours. They win over the fonts: the fonts lack some of them
# altogether (the peseta, the reversed not, infinity, intersection, identity),
# hold copies of other glyphs where the Greek letters should be, and draw the
# lines of the mixed single and double box characters one pixel thinner than
# their plain ones, so that they would not join up.
HAND_DRAWN = {
    0x20A7: [  # peseta sign
        "###.....",
        "#..#....",
        "#..#.#..",
        "###.####",
        "#....#..",
        "#....#.#",
        "#.....#.",
        "........",
    ],
    0x2310: [  # reversed not sign
        "........",
        "........",
        "........",
        "######..",
        "##......",
        "##......",
        "........",
        "........",
    ],
    0x221E: [  # infinity
        "........",
        "........",
        ".##..##.",
        "#..##..#",
        "#..##..#",
        ".##..##.",
        "........",
        "........",
    ],
    0x2229: [  # intersection
        "........",
        ".####...",
        "##..##..",
        "##..##..",
        "##..##..",
        "##..##..",
        "##..##..",
        "........",
    ],
    0x2261: [  # identical to
        "........",
        "######..",
        "........",
        "######..",
        "........",
        "######..",
        "........",
        "........",
    ],
    0x03B1: [  # alpha
        "........",
        "........",
        ".###.##.",
        "##.###..",
        "##..#...",
        "##.###..",
        ".###.##.",
        "........",
    ],
    0x0393: [  # Gamma
        "#######.",
        "##...##.",
        "##......",
        "##......",
        "##......",
        "##......",
        "##......",
        "........",
    ],
    0x03C0: [  # pi
        "........",
        "#######.",
        ".##.##..",
        ".##.##..",
        ".##.##..",
        ".##.##..",
        ".##.##..",
        "........",
    ],
    0x03A3: [  # Sigma
        "#######.",
        "##...##.",
        ".##.....",
        "..##....",
        ".##.....",
        "##...##.",
        "#######.",
        "........",
    ],
    0x03C3: [  # sigma
        "........",
        "........",
        ".######.",
        "##.##...",
        "##.##...",
        "##.##...",
        ".###....",
        "........",
    ],
    0x03C4: [  # tau
        "........",
        ".###.##.",
        "##.###..",
        "...##...",
        "...##...",
        "...##...",
        "...###..",
        "........",
    ],
    0x03A6: [  # Phi
        "..####..",
        "...##...",
        ".######.",
        "##.##.##",
        "##.##.##",
        ".######.",
        "...##...",
        "..####..",
    ],
    0x0398: [  # Theta
        "..###...",
        ".##.##..",
        "##...##.",
        "#######.",
        "##...##.",
        ".##.##..",
        "..###...",
        "........",
    ],
    0x03A9: [  # Omega
        "..###...",
        ".##.##..",
        "##...##.",
        "##...##.",
        ".##.##..",
        ".##.##..",
        "###.###.",
        "........",
    ],
    0x03B4: [  # delta
        "...###..",
        "..##....",
        "...##...",
        ".#####..",
        "##..##..",
        "##..##..",
        ".####...",
        "........",
    ],
    0x03C6: [  # phi
        "........",
        ".....##.",
        ".######.",
        "##.##.##",
        "##.##.##",
        ".######.",
        ".##.....",
        "........",
    ],
    0x03B5: [  # epsilon
        "..####..",
        ".##.....",
        "##......",
        "#####...",
        "##......",
        ".##.....",
        "..####..",
        "........",
    ],
}

# The mixed single and double box characters, on the grid of the plain ones: a
# single vertical line in columns 3-4, a double one in 2-3 and 5-6; a single
# horizontal line in row 4, a double one in rows 2 and 4. At a corner the lines
# run to the far side of each other; where a stem meets a bar it stops at the bar.
MIXED_BOXES = {
    0x2552: "00 00 1F 18 1F 18 18 18",
    0x2553: "00 00 00 00 3F 36 36 36",
    0x2555: "00 00 F8 18 F8 18 18 18",
    0x2556: "00 00 00 00 FE 36 36 36",
    0x2558: "18 18 1F 18 1F 00 00 00",
    0x2559: "36 36 36 36 3F 00 00 00",
    0x255B: "18 18 F8 18 F8 00 00 00",
    0x255C: "36 36 36 36 FE 00 00 00",
    0x255E: "18 18 1F 18 1F 18 18 18",
    0x255F: "36 36 36 36 37 36 36 36",
    0x2561: "18 18 F8 18 F8 18 18 18",
    0x2562: "36 36 36 36 F6 36 36 36",
    0x2564: "00 00 FF 00 FF 18 18 18",
    0x2565: "00 00 00 00 FF 36 36 36",
    0x2567: "18 18 FF 00 FF 00 00 00",
    0x2568: "36 36 36 36 FF 00 00 00",
    0x256A: "18 18 FF 18 FF 18 18 18",
    0x256B: "36 36 36 36 FF 36 36 36",
}


def read_cp437(path):
    """The 256 code points of the PC character set, from the table of cp437.cpp."""
    src = open(path, encoding="utf-8").read()
    start = src.index("kGlyphs[256]")
    body = src[src.index("{", start) + 1 : src.index("};", start)]
    body = re.sub(r"//[^\n]*", "", body)
    points = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    if len(points) != 256:
        sys.exit(f"psf_to_cpp: {path}: expected 256 code points, found {len(points)}")
    return points


def read_psf(path):
    """(glyphs, [code points of each glyph, its own first]) of a PSF 1 or 2 font."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    points = []
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width = 8
        offset = 4
        glyphs = [data[offset + i * height : offset + (i + 1) * height] for i in range(count)]
        if not mode & 0x06:
            sys.exit(f"psf_to_cpp: {path} has no Unicode table")
        table, pos, current = data[offset + count * height :], 0, []
        in_sequence = False
        while len(points) < count and pos + 2 <= len(table):
            (u,) = struct.unpack_from("<H", table, pos)
            pos += 2
            if u == 0xFFFF:
                points.append(current)
                current, in_sequence = [], False
            elif u == 0xFFFE:
                in_sequence = True  # combining sequences: not single characters
            elif not in_sequence:
                current.append(u)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [data[header + i * size : header + (i + 1) * size] for i in range(count)]
        if not flags & 0x01:
            sys.exit(f"psf_to_cpp: {path} has no Unicode table")
        table = data[header + count * size :]
        for entry in table.split(b"\xff")[:count]:
            single = entry.split(b"\xfe")[0].decode("utf-8")
            points.append([ord(ch) for ch in single])
    else:
        sys.exit(f"psf_to_cpp: {path} is not a PSF font")
    if width != 8 or height != 8:
        sys.exit(f"psf_to_cpp: {path} is {width} x {height}, not 8 x 8")
    return glyphs, points


def from_picture(rows):
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


def glyph_for(point, fonts):
    """The glyph of a code point and a note on where it came from."""
    if point in HAND_DRAWN:
        return from_picture(HAND_DRAWN[point]), "drawn here"
    if point in MIXED_BOXES:
        return bytes.fromhex(MIXED_BOXES[point]), "drawn here"
    for p in [point] + ALTERNATES.get(point, []):
        for name, glyphs, points in fonts:
            for glyph, own in zip(glyphs, points):
                if own and own[0] == p:
                    note = "" if p == point else f"as U+{p:04X}"
                    return bytes(glyph), " ".join(filter(None, [name, note]))
    sys.exit(f"psf_to_cpp: no glyph of its own for U+{point:04X}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("fonts", nargs="*", default=DEFAULT_FONTS)
    ap.add_argument("--cp437", default=DEFAULT_CP437)
    args = ap.parse_args()

    points = read_cp437(args.cp437)
    fonts = []
    for path in args.fonts:
        name = os.path.basename(path).split(".")[0]
        fonts.append((name, *read_psf(path)))
    names = " and ".join(os.path.basename(path) for path in args.fonts)

    out = []
    out.append("// The 8 x 8 glyphs of the PC character set for the pixel screen.")
    out.append(f"// Generated by tools/psf_to_cpp.py from {names}")
    out.append(f"// of Debian's {PACKAGE} package; do not edit by hand.")
    out.append('#include "console/font8x8.h"')
    out.append("")
    out.append("namespace tc {")
    out.append("")
    out.append("namespace {")
    out.append("// clang-format off")
    out.append("constexpr std::array<std::uint8_t, 8> kGlyphs[256] = {")
    for code, point in enumerate(points):
        rows, note = glyph_for(point, fonts)
        cells = ", ".join(f"0x{b:02X}" for b in rows)
        comment = f"{code:02X} U+{point:04X}" + (f" {note}" if note else "")
        out.append(f"    {{{{{cells}}}}},  // {comment}")
    out.append("};")
    out.append("// clang-format on")
    out.append("}  // namespace")
    out.append("")
    out.append("const std::array<std::uint8_t, 8>& glyph8x8(std::uint8_t c) {")
    out.append("    return kGlyphs[c];")
    out.append("}")
    out.append("")
    out.append("}  // namespace tc")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
