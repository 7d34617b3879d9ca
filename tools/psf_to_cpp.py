#!/usr/bin/env python3
"""Builds src/console/font8x8.cpp, the 8 x 8 glyphs of the pixel screen.

The glyphs come from an 8 x 8 Linux console font with a Unicode table, by default
Uni2-VGA8.psf.gz of Debian's console-setup-linux package:

    apt-get install console-setup-linux
    tools/psf_to_cpp.py > src/console/font8x8.cpp

Each PC character is looked up by the code point that src/console/cp437.cpp gives
it, so the pixel screen shows the same shapes as the text screen names. Where the
font has no glyph for that code point, a close stand-in from the same font is
taken (the pointers), and the few shapes the font lacks altogether are drawn
below by hand. The build does not need the font: the output is committed.

Usage: psf_to_cpp.py [FONT.psf[.gz]] [--cp437 src/console/cp437.cpp]
"""
import argparse
import gzip
import os
import re
import struct
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
PACKAGE = "console-setup-linux"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CP437 = os.path.join(HERE, "..", "src", "console", "cp437.cpp")

# Stand-ins within the font: the PC's pointers are drawn like these triangles.
ALTERNATES = {
    0x25BA: [0x25B6, 0x25B8],  # black right-pointing pointer
    0x25C4: [0x25C0, 0x25C2],  # black left-pointing pointer
}

# Shapes that no 8 x 8 console font of the package has; ours.
HAND_DRAWN = {
    0x20A7: [  # peseta sign
        "####....",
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
        "######..",
        "#.......",
        "#.......",
        "........",
        "........",
        "........",
    ],
    0x221E: [  # infinity
        "........",
        "........",
        ".##.##..",
        "#..#..#.",
        "#..#..#.",
        ".##.##..",
        "........",
        "........",
    ],
    0x2229: [  # intersection
        "........",
        "..###...",
        ".#...#..",
        ".#...#..",
        ".#...#..",
        ".#...#..",
        ".#...#..",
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
    """(height, glyphs, {code point: glyph index}) of a PSF 1 or 2 font."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    mapping = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width = 8
        offset = 4
        glyphs = [data[offset + i * height : offset + (i + 1) * height] for i in range(count)]
        if not mode & 0x06:
            sys.exit(f"psf_to_cpp: {path} has no Unicode table")
        table, pos, index = data[offset + count * height :], 0, 0
        in_sequence = False
        while index < count and pos + 2 <= len(table):
            (u,) = struct.unpack_from("<H", table, pos)
            pos += 2
            if u == 0xFFFF:
                index, in_sequence = index + 1, False
            elif u == 0xFFFE:
                in_sequence = True  # combining sequences: not single characters
            elif not in_sequence:
                mapping.setdefault(u, index)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [data[header + i * size : header + (i + 1) * size] for i in range(count)]
        if not flags & 0x01:
            sys.exit(f"psf_to_cpp: {path} has no Unicode table")
        table, index = data[header + count * size :], 0
        for entry in table.split(b"\xff")[:count]:
            single = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in single:
                mapping.setdefault(ord(ch), index)
            index += 1
    else:
        sys.exit(f"psf_to_cpp: {path} is not a PSF font")
    if width != 8 or height != 8:
        sys.exit(f"psf_to_cpp: {path} is {width} x {height}, not 8 x 8")
    return glyphs, mapping


def from_picture(rows):
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


def glyph_for(point, glyphs, mapping):
    for p in [point] + ALTERNATES.get(point, []):
        if p in mapping:
            return bytes(glyphs[mapping[p]]), ("" if p == point else f"as U+{p:04X}")
    if point in HAND_DRAWN:
        return from_picture(HAND_DRAWN[point]), "drawn by hand"
    sys.exit(f"psf_to_cpp: no glyph for U+{point:04X}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("font", nargs="?", default=DEFAULT_FONT)
    ap.add_argument("--cp437", default=DEFAULT_CP437)
    args = ap.parse_args()

    points = read_cp437(args.cp437)
    glyphs, mapping = read_psf(args.font)
    name = os.path.basename(args.font)

    out = []
    out.append("// The 8 x 8 glyphs of the PC character set for the pixel screen.")
    out.append(f"// Generated by tools/psf_to_cpp.py from {name} of Debian's")
    out.append(f"// {PACKAGE} package; do not edit by hand.")
    out.append('#include "console/font8x8.h"')
    out.append("")
    out.append("namespace tc {")
    out.append("")
    out.append("namespace {")
    out.append("// clang-format off")
    out.append("constexpr std::array<std::uint8_t, 8> kGlyphs[256] = {")
    for code, point in enumerate(points):
        rows, note = glyph_for(point, glyphs, mapping)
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
