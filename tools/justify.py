#!/usr/bin/env python3
"""Pre-formats the prose of the reference pages into 40-column rows.

Input: paragraphs, each introduced by a line
    @para NAME first=COLUMN rows=N [last=full] [head=WIDTH] [break=K[,K...]] [prompt=any|return]
followed by its prose (any line breaks; blank lines end it). Within a word, `~`
marks a place where it may be split with a hyphen ("TRANS~FORMER"); a word that
already holds a hyphen may be split after it. Lines starting with # are comments.

Two further marks, for rows that must come out exactly so:
  `_` is a blank that is never widened and never splits a row, so that a row can
      begin with a given text ("LINE__VOLTAGE_IS_STEPPED_UP" keeps its blanks);
  `//` alone as a word ends the row there; `//N` also widens that row to N
      characters. Such a row is printed without a line end: the next full row no
      longer fits after it and starts on the next row by itself.

Each paragraph becomes rows the way the page texts print them: the first row is
printed after moving to COLUMN and fills the rest of that row; every further row
but the last is exactly 40 characters; the last is shorter and ends the line
(with last=full it is a full row too); with head=WIDTH the first row is that many
characters wide instead of reaching column 40. Rows are filled by widening the blanks
between words and by splitting words at their marks. The tool fails when a
paragraph does not come out at exactly N rows, so the prose can be tuned.

break=K puts a page break after the paragraph's K-th row (anyKeyBreak(), or
returnKeyBreak() with prompt=return); after a full row the prompt takes the
next row.

A line `@steps` starts C++ print steps that are copied as they stand, up to the
next blank line: the fixed literals between the paragraphs, so that one file
gives a whole page table.

Output: C++ print steps (tab(COLUMN), print("..."), ..., line("...")), in the
order of the input, each paragraph headed by a comment with its name; or, with
--rows, the rows as they will stand on the screen.

With --check=FILE.cpp or --update=FILE.cpp the steps are compared with, or
written into, the lines of FILE.cpp between a line holding
"// BEGIN tools/justify.py" and one holding "// END tools/justify.py".
"""
import sys

WIDTH = 40
HARD_BLANK = "_"
ROW_END = "//"


def tokens(text):
    return text.split()


def clean(word):
    return word.replace("~", "").replace(HARD_BLANK, " ")


def pieces(word):
    """Ways to split a word: (head with its hyphen, tail) pairs, longest head first."""
    out = []
    parts = word.split("~")
    for i in range(len(parts) - 1, 0, -1):
        head = "".join(parts[:i]) + "-"
        tail = "~".join(parts[i:])
        out.append((head, tail))
    plain = word.replace("~", "")
    # after a written hyphen
    for i in range(len(plain) - 1, 0, -1):
        if plain[i - 1] == "-" and i < len(plain):
            out.append((plain[:i], plain[i:]))
    out.sort(key=lambda p: -len(p[0]))
    return [(clean(h), t) for h, t in out]


def justify(words, width):
    if len(words) == 1:
        return words[0].ljust(width)
    gaps = len(words) - 1
    total = sum(len(w) for w in words)
    extra = width - total
    base, more = divmod(extra, gaps)
    # widen the gaps from the left
    out = ""
    for i, w in enumerate(words[:-1]):
        out += w + " " * (base + (1 if i < more else 0))
    return out + words[-1]


def row_end_width(word):
    """None for an ordinary word; for a row end, the width asked for (0: as it stands)."""
    if not word.startswith(ROW_END):
        return None
    rest = word[len(ROW_END):]
    if rest and not rest.isdigit():
        raise ValueError("a row end takes a width: " + word)
    return int(rest) if rest else 0


def first_width(first, head=0):
    return head if head else WIDTH - (first - 1)


def format_paragraph(text, first, last_full=False, head=0):
    """The rows, each as (text, ends_early): ends_early for a row cut by `//`."""
    words = tokens(text)
    rows = []
    width = first_width(first, head)
    i = 0
    while i < len(words):
        line = []
        length = 0
        forced = None
        while i < len(words):
            end = row_end_width(words[i])
            if end is not None:
                forced = end
                i += 1
                break
            w = clean(words[i])
            need = len(w) + (1 if line else 0)
            if length + need <= width:
                line.append(w)
                length += need
                i += 1
                continue
            # try a split of the word that does not fit
            for head, tail in pieces(words[i]):
                if length + len(head) + (1 if line else 0) <= width:
                    line.append(head)
                    words[i] = tail
                    length += len(head) + (1 if len(line) > 1 else 0)
                    break
            break
        if not line:
            raise ValueError("a word is longer than a row: " + words[i])
        if forced is not None:
            if forced > width or (forced and forced < length):
                raise ValueError(f"row {len(rows) + 1} is cut at {length} characters,"
                                 f" it cannot be widened to {forced}")
            rows.append((justify(line, forced) if forced else " ".join(line), True))
        elif i >= len(words) and not last_full:
            rows.append((" ".join(line), False))
        else:
            rows.append((justify(line, width), False))
        width = WIDTH
    if last_full and len(rows[-1][0]) != (WIDTH if len(rows) > 1 else first_width(first, head)):
        rows[-1] = (justify(rows[-1][0].split(), WIDTH if len(rows) > 1 else first_width(first, head)),
                    False)
    return rows


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def parse(src):
    blocks = []
    current = None
    for raw in src.splitlines():
        if raw.startswith("#"):
            continue
        if raw.startswith("@para"):
            fields = raw.split()
            opts = dict(f.split("=", 1) for f in fields[2:])
            breaks = [int(k) for k in opts["break"].split(",")] if "break" in opts else []
            current = {"kind": "para", "name": fields[1], "first": int(opts["first"]),
                       "rows": int(opts["rows"]), "last": opts.get("last", ""),
                       "breaks": breaks, "prompt": opts.get("prompt", "any"),
                       "head": int(opts.get("head", 0)), "text": []}
            blocks.append(current)
        elif raw.strip() == "@steps":
            current = {"kind": "steps", "text": []}
            blocks.append(current)
        elif raw.strip() == "":
            current = None if current is None or current["text"] else current
        elif current is not None:
            current["text"].append(raw)
    return blocks


BEGIN_MARK = "// BEGIN tools/justify.py"
END_MARK = "// END tools/justify.py"


def splice(cpp_path, steps, update):
    """Compares the block in cpp_path with steps, or replaces it. True when they agree."""
    lines = open(cpp_path).read().split("\n")
    begin = next((i for i, l in enumerate(lines) if BEGIN_MARK in l), None)
    end = next((i for i, l in enumerate(lines) if END_MARK in l), None)
    if begin is None or end is None or end < begin:
        raise SystemExit(f"{cpp_path}: no {BEGIN_MARK} ... {END_MARK} block")
    new = steps.rstrip("\n").split("\n")
    if lines[begin + 1:end] == new:
        return True
    if update:
        open(cpp_path, "w").write("\n".join(lines[:begin + 1] + new + lines[end:]))
        return True
    print(f"{cpp_path}: the steps differ from the prose; run with --update", file=sys.stderr)
    return False


def main(argv):
    as_rows = "--rows" in argv
    opts = dict(a[2:].split("=", 1) for a in argv[1:] if a.startswith("--") and "=" in a)
    files = [a for a in argv[1:] if not a.startswith("--")]
    src = open(files[0]).read() if files else sys.stdin.read()
    target = opts.get("update") or opts.get("check")
    if target:
        import contextlib
        import io
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = main([argv[0]] + files)
        if status:
            return status
        return 0 if splice(target, out.getvalue(), "update" in opts) else 1
    failed = False
    for p in parse(src):
        if p["kind"] == "steps":
            if not as_rows:
                for raw in p["text"]:
                    print(raw)
            continue
        try:
            rows = format_paragraph(" ".join(p["text"]), p["first"], p["last"] == "full",
                                    p["head"])
        except ValueError as e:
            print(f"{p['name']}: {e}", file=sys.stderr)
            failed = True
            continue
        if len(rows) != p["rows"]:
            print(f"{p['name']}: {len(rows)} rows, wanted {p['rows']}", file=sys.stderr)
            failed = True
        last_width = WIDTH if len(rows) > 1 else WIDTH - p["first"] + 1
        if p["last"] != "full" and len(rows[-1][0]) >= last_width:
            print(f"{p['name']}: the last row fills the row; it should be shorter", file=sys.stderr)
            failed = True
        for b in p["breaks"]:
            if not 1 <= b < len(rows):
                print(f"{p['name']}: no page break after row {b}", file=sys.stderr)
                failed = True
        if as_rows:
            print(f"-- {p['name']} ({len(rows)} rows)")
            for k, (r, _) in enumerate(rows):
                print((" " * (p["first"] - 1) if k == 0 else "") + r + "|")
                if k + 1 in p["breaks"]:
                    print("-- page break")
            continue
        prompt = "returnKeyBreak()" if p["prompt"] == "return" else "anyKeyBreak()"
        print(f"    // {p['name']}")
        print(f"    tab({p['first']}),")
        for k, (r, _) in enumerate(rows):
            last = k == len(rows) - 1
            op = "line" if last and p["last"] != "full" else "print"
            print(f"    {op}({cpp_string(r)}),")
            if k + 1 in p["breaks"]:
                print(f"    {prompt},")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
