#!/usr/bin/env python3
"""Pre-formats the prose of the reference pages into 40-column rows.

Input: paragraphs, each introduced by a line
    @para NAME first=COLUMN rows=N [last=full] [head=WIDTH]
followed by its prose (any line breaks; blank lines end it). Within a word, `~`
marks a place where it may be split with a hyphen ("TRANS~FORMER"); a word that
already holds a hyphen may be split after it. `_` is a blank that stays exactly
as written: it is never widened and never ends a row, so a row's wording and
spacing can be pinned ("_____MANY" for leading blanks inside a literal). Lines
starting with # are comments.

Each paragraph becomes rows the way the page texts print them: the first row is
printed after moving to COLUMN and fills the rest of that row; every further row
but the last is exactly 40 characters; the last is shorter and ends the line
(with last=full it is a full row too). With head=WIDTH the first row is that
many characters wide instead of reaching column 40. Rows are filled by widening the blanks
between words and by splitting words at their marks. The tool fails when a
paragraph does not come out at exactly N rows, so the prose can be tuned.

Output: C++ print steps (tab(COLUMN), print("..."), ..., line("...")), one
paragraph after another, each headed by a comment with its name; or, with
--rows, the rows as they will stand on the screen.
"""
import sys

WIDTH = 40


def tokens(text):
    return text.split()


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
    return out


def clean(word):
    return word.replace("~", "")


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


def first_width(first, head=None):
    return head if head else WIDTH - (first - 1)


def format_paragraph(text, first, last_full=False, head=None):
    words = tokens(text)
    rows = []
    width = first_width(first, head)
    i = 0
    while i < len(words):
        line = []
        length = 0
        while i < len(words):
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
            raise SystemExit("a word is longer than a row: " + words[i])
        if i >= len(words) and not last_full:
            rows.append(" ".join(line))
        else:
            rows.append(justify(line, width))
        width = WIDTH
    if last_full and len(rows[-1]) != (WIDTH if len(rows) > 1 else first_width(first, head)):
        rows[-1] = justify(rows[-1].split(), WIDTH if len(rows) > 1 else first_width(first, head))
    return [r.replace("_", " ") for r in rows]


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(argv):
    as_rows = "--rows" in argv
    files = [a for a in argv[1:] if not a.startswith("--")]
    src = open(files[0]).read() if files else sys.stdin.read()
    paras = []
    current = None
    for raw in src.splitlines():
        if raw.startswith("#"):
            continue
        if raw.startswith("@para"):
            fields = raw.split()
            opts = dict(f.split("=", 1) for f in fields[2:])
            current = {"name": fields[1], "first": int(opts["first"]),
                       "rows": int(opts["rows"]), "last": opts.get("last", ""),
                       "head": int(opts.get("head", 0)), "text": []}
            paras.append(current)
        elif raw.strip() == "":
            current = None if current is None or current["text"] else current
        elif current is not None:
            current["text"].append(raw)
    failed = False
    for p in paras:
        rows = format_paragraph(" ".join(p["text"]), p["first"], p["last"] == "full", p["head"])
        if len(rows) != p["rows"]:
            print(f"{p['name']}: {len(rows)} rows, wanted {p['rows']}", file=sys.stderr)
            failed = True
        if p["last"] != "full" and len(rows[-1]) >= (WIDTH if len(rows) > 1 else first_width(p["first"], p["head"])):
            print(f"{p['name']}: the last row fills the row; it should be shorter", file=sys.stderr)
            failed = True
        if as_rows:
            print(f"-- {p['name']} ({len(rows)} rows)")
            for k, r in enumerate(rows):
                print((" " * (p["first"] - 1) if k == 0 else "") + r + "|")
            continue
        print(f"    // {p['name']}")
        print(f"    tab({p['first']}),")
        for k, r in enumerate(rows):
            last = k == len(rows) - 1
            op = "line" if last and p["last"] != "full" else "print"
            print(f"    {op}({cpp_string(r)}),")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
