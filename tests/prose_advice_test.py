#!/usr/bin/env python3
"""What the reference texts tell a builder to do: advice that was found wrong or
unsafe must not come back, and no text may tell the reader to unplug the coil
without also telling them to discharge the capacitor, which stays charged.

The texts are read as a reader meets them: each paragraph's words joined across
its rows (split words whole again, unseen words left out, blanks single)."""
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import justify  # noqa: E402

PROSE = ["theory.txt", "construction_notes.txt"]

QUARTER_WAVE = ("a bare winding rings up to twice the quarter-wave frequency and the electrode"
                " pulls it down: no wire length gives the resonance")

# Phrases that must never come back, and what is wrong with each.
RETIRED = [
    ("ONLY WITH THE PLUG PULLED", "the tank capacitor stays charged after the plug is pulled"),
    ("TWO TO SIX TURNS", "coils on neon-sign transformers need about 4 to 15 turns"),
    ("UNTIL IT DIES AWAY", "the energy swings between the coils; the gap quenches"),
    ("RESISTANCE OF THE CAPACITOR, THE COIL AND THE WIRING",
     "the spark gap is by far the largest loss"),
    ("ABOUT A QUARTER WAVELENGTH LONG", QUARTER_WAVE),
    ("A QUARTER WAVELENGTH LONG", QUARTER_WAVE),
    ("LENGTH THAT RESONATES",
     "step 5's length is about a quarter wave of wire: a start, the finished coil rings elsewhere"),
    ("AS STEP 4 OF THE DESIGN PROGRAM SHOWS",
     "wind spare turns and tap them: a larger electrode needs more than step 4's count"),
    ("BELOW THAT OF STEP 5", "the finished coil need not ring below step 5's frequency"),
    ("COUPLES THE SECONDARY WELL", "the coils are coupled loosely on purpose"),
    ("'OUDIN' COIL IS A HALF-WAVE", "the twin-ended half-wave coil is the bipolar form"),
    ("SELF-CAPACITANCE LOW", "primary turns are spaced against sparks between them"),
    ("PREVENTS A POWER ARC", "current limiting curbs a power arc, it does not prevent one"),
    ("STOPS CONDUCTING AT THE ZERO-VOLTAGE POINT",
     "an unlimited transformer needs a ballast and a fast-quenching gap"),
    ("FOR THE MOST OUTPUT BY TRIAL", "phasing a rotary disc works only with a synchronous motor"),
    ("WHERE ARCS PERSIST", "a transformer without current limiting always needs a ballast"),
    ("PARTLY HEAL", "a punctured foil capacitor is ruined; only metallized film heals"),
    ("AT LEAST TWICE THE TRANSFORMER'S OUTPUT VOLTAGE",
     "twice the RMS output is only 1.41 times the peak, and resonance can charge the tank to"
     " twice the RMS: rate for twice the peak, 2.8 times the RMS"),
    ("1.4 TIMES THE TRANSFORMER'S RMS",
     "1.4 times the RMS is the bare peak, no margin: rate for twice the peak, 2.8 times the RMS"),
    ("SHORT THE CAPACITOR TO GROUND",
     "grounding one side discharges nothing when the other has no path: short across it"),
    ("SAFETY GAP AND THE TRANSFORMER CASE GO",
     "grounding a safety-gap electrode on an output shorts that output: ground the middle ball"),
    ("QUENCHED GAP DOES THIS", "reads as if the gap made the power arc: it stops it"),
    ("ONLY THE CONTROLS USE THE MAINS EARTH",
     "a case fed from the mains keeps its mains earth: a winding shorted to the case may"
     " not trip the breaker through a ground rod alone, and the case stays live"),
]

UNPLUG = re.compile(r"\bUNPLUG|\bPLUG PULLED|\bSWITCH OFF|\bTURN OFF")
DISCHARGE = re.compile(r"\bDISCHARG|\bSHORT")


def paragraphs(src):
    """(name, text as read) for each paragraph of the prose src."""
    out = []
    for block in justify.parse(src):
        if block["kind"] != "para":
            continue
        rows = justify.format_paragraph(" ".join(block["text"]), block["first"],
                                        block["last"] == "full", block["head"])
        out.append((block["name"], " ".join(justify.as_read(block, rows).split())))
    return out


def sentences(text):
    return [s for s in re.split(r"(?<=[.!?])\s+", text) if s]


def findings(src):
    """What is wrong in the prose src, one line for each fault."""
    found = []
    for name, text in paragraphs(src):
        for phrase, why in RETIRED:
            if phrase in text:
                found.append(f"{name}: '{phrase}' is back ({why})")
        for s in sentences(text):
            if UNPLUG.search(s) and not DISCHARGE.search(s):
                found.append(f"{name}: unplugging without discharging: '{s}'")
    return found


class Advice(unittest.TestCase):
    def test_the_texts_as_they_stand(self):
        for prose in PROSE:
            with open(os.path.join(ROOT, "src", "reference", "prose", prose)) as f:
                self.assertEqual(findings(f.read()), [], prose)

    def test_the_checks_see_through_the_layout(self):
        # a retired phrase split across rows and at a hyphen mark, and an unplug
        # sentence that forgets the capacitor
        src = ("@para p first=1 rows=4\n"
               "AAAAAAAAAAAAAAAA. ADJUST THE GAP AND THE TAP OR THE BOLT ONLY WITH THE"
               " PLUG PUL~LED. UNPLUG IT BEFORE YOU TOUCH THE CAPACITOR.\n")
        rows = justify.format_paragraph(" ".join(src.split("\n")[1].split()), 1)
        self.assertTrue(rows[1].text.endswith("PLUG PUL-"), rows[1].text)
        self.assertTrue(rows[2].text.startswith("LED."), rows[2].text)
        self.assertEqual(findings(src), [
            "p: 'ONLY WITH THE PLUG PULLED' is back (the tank capacitor stays charged"
            " after the plug is pulled)",
            "p: unplugging without discharging: 'ADJUST THE GAP AND THE TAP OR THE BOLT"
            " ONLY WITH THE PLUG PULLED.'",
            "p: unplugging without discharging: 'UNPLUG IT BEFORE YOU TOUCH THE CAPACITOR.'",
        ])
        self.assertEqual(findings("@para p first=1 rows=1\nUNPLUG AND DISCHARGE IT.\n"), [])


if __name__ == "__main__":
    unittest.main()
