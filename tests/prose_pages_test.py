#!/usr/bin/env python3
"""The formatter's model of the screen against the program: every page that
tools/justify.py --pages shows for the theory and the construction notes must be
the screen that the program itself shows at that prompt.

Usage: prose_pages_test.py PATH-TO-tesla-coil-script
"""
import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNNER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tesla-coil-script")


def program_pages(keys, first, count):
    out = subprocess.run([RUNNER, "--from-menu"], input=keys, capture_output=True,
                         text=True, check=True).stdout
    frames = []
    for line in out.split("\n"):
        if line.startswith("==="):
            frames.append([])
        elif frames and len(frames[-1]) < 24:
            frames[-1].append(line.rstrip())
    return frames[first:first + count]


def tool_pages(prose):
    out = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "justify.py"), "--pages",
                          os.path.join(ROOT, "src", "reference", "prose", prose)],
                         capture_output=True, text=True, check=True).stdout
    pages = []
    for line in out.split("\n"):
        if line.startswith("== page"):
            pages.append([])
        elif pages and line.endswith("|") and len(pages[-1]) < 24:
            pages[-1].append(line[:-1].rstrip())
    return pages


class PagesAsShown(unittest.TestCase):
    def check(self, prose, keys, count):
        tool = tool_pages(prose)
        shown = program_pages(keys, 1, count)  # frame 0 is the main menu
        self.assertEqual(len(tool), count)
        for p in range(count):
            self.assertEqual(tool[p], shown[p], f"{prose} page {p + 1}")

    def test_theory(self):
        self.check("theory.txt", "t    ", 4)

    def test_construction_notes(self):
        self.check("construction_notes.txt", "c" + "\r" * 10, 10)


if __name__ == "__main__":
    unittest.main()
