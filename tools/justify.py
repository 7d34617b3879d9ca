#!/usr/bin/env python3
"""Pre-formats the prose of the reference pages into 40-column rows.

Input: paragraphs, each introduced by a line
    @para NAME first=COLUMN rows=N [last=full] [head=WIDTH] [break=K[,K...]] [prompt=any|return]
followed by its prose (any line breaks; blank lines end it). Within a word, `~`
marks a place where it may be split with a hyphen ("TRANS~FORMER"), as long as
two letters stay before the hyphen and three go on to the next row. A word that
holds a hyphen of its own ("CURRENT-LIMITED") is split only there, never inside
one of its parts. Lines starting with # are comments.

Further marks, for rows that must come out exactly so:
  `_` is a blank that is never widened and never splits a row, so that a row can
      begin with a given text ("LINE__VOLTAGE_IS_STEPPED_UP" keeps its blanks);
  `//` alone as a word ends the row there; `//N` also widens that row to N
      characters. Such a row is printed without a line end: the next full row no
      longer fits after it and starts on the next row by itself.
  `{` before a word and `}` after a later one (or the same) mark words that are
      printed but never read: a row that scrolls off the top of the screen between
      two prompts is never seen, so its words must be marked, and the text around
      them must read whole without them. Marked words must fill such rows exactly.

Each paragraph becomes rows the way the page texts print them: the first row is
printed after moving to COLUMN and fills the rest of that row; every further row
but the last is exactly 40 characters; the last is shorter and ends the line
(with last=full it is a full row too); with head=WIDTH the first row is that many
characters wide instead of reaching column 40. Rows are filled by widening the
blanks between words, to two blanks at most, and by splitting words at their
marks.

break=K puts a page break after the paragraph's K-th row (anyKeyBreak(), or
returnKeyBreak() with prompt=return); after a full row the prompt takes the
next row.

A line `@steps` starts C++ print steps that are copied as they stand, up to the
next blank line: the fixed literals between the paragraphs, so that one file
gives a whole page table.

The whole text is then run through a model of the screen (24 scrolling rows of
40 columns, the flow rules of the page texts) from a cleared screen, and the tool
fails when
  - a paragraph does not come out at exactly its row count, or its last row fills
    the row, or a row would need gaps of three blanks;
  - a prompt does not stand on the bottom row (row 24);
  - the row before a prompt ends in a word split at a `~` (a compound may still
    break at its own hyphen, "HALF-" / "CYCLE");
  - a row scrolls off unseen between two prompts and its words are not marked
    with { }, or marked words stand on a row that is seen.

Output: C++ print steps (tab(COLUMN), print("..."), ..., line("...")), in the
order of the input, each paragraph headed by a comment with its name; with
--rows, the rows of each paragraph as they will stand on the screen (unseen rows
flagged, and the paragraph as read without them); with --pages, every page as
it stands while its prompt waits.

With --check=FILE.cpp or --update=FILE.cpp the steps are compared with, or
written into, the lines of FILE.cpp between a line holding
"// BEGIN tools/justify.py" and one holding "// END tools/justify.py".
"""
import re
import sys

WIDTH = 40
ROWS = 24
HARD_BLANK = "_"
ROW_END = "//"
MAX_GAP = 2
ANY_KEY_PROMPT = ">WHEN READY FOR NEXT PAGE PRESS ANY KEY<"
RETURN_PROMPT = " >WHEN READY FOR NEXT PAGE PUSH 'RET'? "


class Word:
    """A word of the prose as written (with its marks) and whether it is unseen."""

    def __init__(self, text, unseen):
        self.text = text
        self.unseen = unseen


class Row:
    def __init__(self, text, ends_early=False, split=None, words=(), unseen=()):
        self.text = text
        self.words = list(words)  # the words and pieces of words on the row
        self.ends_early = ends_early  # cut by `//`
        self.split = split  # None, "mark" (at a `~`) or "hyphen" (at a written hyphen)
        self.unseen = list(unseen)  # one flag per piece of a word on the row


def tokens(text):
    """The words, each with its unseen flag; braces are taken off."""
    out = []
    marking = False
    for raw in text.split():
        word = raw
        opens = word.startswith("{")
        if opens:
            if marking:
                raise ValueError("'{' inside marked words: " + raw)
            marking = True
            word = word[1:]
        closes = word.endswith("}")
        if closes:
            if not marking:
                raise ValueError("'}' without '{': " + raw)
            word = word[:-1]
        if not word or "{" in word or "}" in word:
            raise ValueError("a mark { } stands alone or inside a word: " + raw)
        out.append(Word(word, marking))
        if closes:
            marking = False
    if marking:
        raise ValueError("'{' without '}'")
    return out


def clean(word):
    return word.replace("~", "").replace(HARD_BLANK, " ")


def pieces(word):
    """Ways to split a word: (head with its hyphen, tail, kind), longest head first."""
    out = []
    plain = word.replace("~", "")
    if "-" in plain:
        # a compound breaks at its own hyphens only
        for i in range(len(plain) - 1, 0, -1):
            if plain[i - 1] == "-":
                out.append((plain[:i], plain[i:], "hyphen"))
    else:
        # at a mark, with two letters or more before it and three or more after
        parts = word.split("~")
        for i in range(len(parts) - 1, 0, -1):
            head, tail = "".join(parts[:i]), "~".join(parts[i:])
            if sum(c.isalpha() for c in head) >= 2 and sum(c.isalpha() for c in tail) >= 3:
                out.append((head + "-", tail, "mark"))
    out.sort(key=lambda p: -len(p[0]))
    return [(clean(h), t, k) for h, t, k in out]


def justify(words, width):
    """The words widened to width; ValueError when a gap would exceed MAX_GAP."""
    if len(words) == 1:
        if len(words[0]) != width:
            raise ValueError(f"'{words[0]}' alone cannot fill {width} characters")
        return words[0]
    gaps = len(words) - 1
    total = sum(len(w) for w in words)
    extra = width - total
    base, more = divmod(extra, gaps)
    if base + (1 if more else 0) > MAX_GAP:
        raise ValueError(f"'{' '.join(words)}' needs gaps of {base + (1 if more else 0)}"
                         f" blanks to fill {width} characters")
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
    """The rows of a paragraph, as Row objects."""
    words = tokens(text)
    rows = []
    width = first_width(first, head)
    i = 0
    while i < len(words):
        line = []
        flags = []
        length = 0
        forced = None
        split = None
        while i < len(words):
            end = row_end_width(words[i].text)
            if end is not None:
                forced = end
                i += 1
                break
            w = clean(words[i].text)
            need = len(w) + (1 if line else 0)
            if length + need <= width:
                line.append(w)
                flags.append(words[i].unseen)
                length += need
                i += 1
                continue
            # try a split of the word that does not fit
            for h, tail, kind in pieces(words[i].text):
                if length + len(h) + (1 if line else 0) <= width:
                    line.append(h)
                    flags.append(words[i].unseen)
                    length += len(h) + (1 if len(line) > 1 else 0)
                    words[i] = Word(tail, words[i].unseen)
                    split = kind
                    break
            break
        if not line:
            raise ValueError("a word is longer than a row: " + clean(words[i].text))
        n = len(rows) + 1
        try:
            if forced is not None:
                if forced > width or (forced and forced < length):
                    raise ValueError(f"it is cut at {length} characters and cannot be"
                                     f" widened to {forced}")
                rows.append(Row(justify(line, forced) if forced else " ".join(line), True,
                                split, line, flags))
            elif i >= len(words) and not last_full:
                rows.append(Row(" ".join(line), False, split, line, flags))
            else:
                rows.append(Row(justify(line, width), False, split, line, flags))
        except ValueError as e:
            raise ValueError(f"row {n}: {e}")
        width = WIDTH
    if last_full:
        want = WIDTH if len(rows) > 1 else first_width(first, head)
        if len(rows[-1].text) != want:
            try:
                rows[-1].text = justify(rows[-1].words, want)
            except ValueError as e:
                raise ValueError(f"row {len(rows)}: {e}")
    return rows


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def cpp_unquote(lit):
    """The characters of a C++ string literal (code page 437 bytes as code points)."""
    out = []
    i = 1
    while i < len(lit) - 1:
        ch = lit[i]
        if ch == "\\":
            nxt = lit[i + 1]
            if nxt == "x":
                m = re.match(r"[0-9A-Fa-f]+", lit[i + 2:])
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
            out.append({"n": "\n", "t": "\t"}.get(nxt, nxt))
            i += 2
            continue
        out.append(ch)
        i += 1
    return "".join(out)


STEP = re.compile(r'(\w+)\(\s*("(?:[^"\\]|\\.)*"|\d+)?\s*\)')


def parse_steps(lines):
    """The print steps written in a @steps block, as (op, argument) pairs."""
    ops = []
    for raw in lines:
        code = raw.strip()
        if code.startswith("//"):
            continue
        for m in STEP.finditer(code):
            name, arg = m.group(1), m.group(2)
            if name in ("print", "line"):
                ops.append((name, cpp_unquote(arg) if arg else "", None))
            elif name in ("tab", "spaces", "foreground"):
                ops.append((name, int(arg), None))
            elif name in ("anyKeyBreak", "returnKeyBreak"):
                ops.append((name, None, None))
            else:
                raise ValueError(f"unknown print step {name}()")
    return ops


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


class Screen:
    """The scrolling area of the text screen, as the page texts fill it."""

    def __init__(self):
        self.rows = [self.blank() for _ in range(ROWS)]
        self.row = 1
        self.col = 1  # WIDTH + 1 is the wrap position

    @staticmethod
    def blank():
        return {"chars": [" "] * WIDTH, "tags": [None] * WIDTH}

    def new_row(self):
        self.col = 1
        if self.row == ROWS:
            self.rows = self.rows[1:] + [self.blank()]
        else:
            self.row += 1

    def put(self, ch, tag):
        if self.col > WIDTH:
            self.new_row()
        self.rows[self.row - 1]["chars"][self.col - 1] = ch
        self.rows[self.row - 1]["tags"][self.col - 1] = tag
        self.col += 1

    def print(self, s, tag=None):
        if s and len(s) > WIDTH + 1 - self.col and self.col != 1:
            self.new_row()
        for ch in s:
            self.put(ch, tag)

    def tab(self, n):
        if self.col > n:
            self.new_row()
        while self.col < n:
            self.put(" ", None)

    def text(self, r):
        return "".join(self.rows[r - 1]["chars"]).encode("latin-1").decode("cp437")

    def tags(self):
        return {t for row in self.rows for t in row["tags"] if t is not None}


def build(blocks):
    """The C++ steps, the screen operations and the errors of the whole text."""
    cpp = []
    ops = []
    errors = []
    paragraphs = {}
    for p in blocks:
        if p["kind"] == "steps":
            cpp.extend(p["text"])
            try:
                ops.extend(parse_steps(p["text"]))
            except ValueError as e:
                errors.append(str(e))
            continue
        name = p["name"]
        try:
            rows = format_paragraph(" ".join(p["text"]), p["first"], p["last"] == "full",
                                    p["head"])
        except ValueError as e:
            errors.append(f"{name}: {e}")
            continue
        paragraphs[name] = (p, rows)
        if len(rows) != p["rows"]:
            errors.append(f"{name}: {len(rows)} rows, wanted {p['rows']}")
        last_width = WIDTH if len(rows) > 1 else WIDTH - p["first"] + 1
        if p["last"] != "full" and len(rows[-1].text) >= last_width:
            errors.append(f"{name}: the last row fills the row; it should be shorter")
        for b in p["breaks"]:
            if not 1 <= b < len(rows):
                errors.append(f"{name}: no page break after row {b}")
        prompt = "returnKeyBreak" if p["prompt"] == "return" else "anyKeyBreak"
        cpp.append(f"    // {name}")
        cpp.append(f"    tab({p['first']}),")
        ops.append(("tab", p["first"], None))
        for k, r in enumerate(rows):
            last = k == len(rows) - 1
            op = "line" if last and p["last"] != "full" else "print"
            cpp.append(f"    {op}({cpp_string(r.text)}),")
            ops.append((op, r.text, (name, k + 1)))
            if k + 1 in p["breaks"]:
                cpp.append(f"    {prompt}(),")
                ops.append((prompt, None, None))
    return cpp, ops, paragraphs, errors


def run_pages(ops, paragraphs):
    """Each page as its prompt finds it, and the errors of the page layout."""
    errors = []
    pages = []
    screen = Screen()
    printed = []  # the paragraph rows printed since the last prompt
    last_text = None  # the last paragraph row (or None for a fixed literal) printed

    def row_of(tag):
        return paragraphs[tag[0]][1][tag[1] - 1]

    for op, arg, tag in ops:
        if op == "print":
            screen.print(arg, tag)
        elif op == "line":
            screen.print(arg, tag)
            screen.new_row()
        elif op == "tab":
            screen.tab(arg)
        elif op == "spaces":
            for _ in range(arg):
                screen.put(" ", None)
        if op in ("print", "line") and arg:
            last_text = tag
            if tag is not None:
                printed.append(tag)
        if op not in ("anyKeyBreak", "returnKeyBreak"):
            continue
        n = len(pages) + 1
        if op == "anyKeyBreak":
            screen.print(ANY_KEY_PROMPT)
        else:
            for ch in RETURN_PROMPT:
                screen.put(ch, None)
        if screen.row != ROWS:
            errors.append(f"page {n}: the prompt stands on row {screen.row}, not on row {ROWS}")
        if last_text is not None and row_of(last_text).split == "mark":
            errors.append(f"page {n}: {last_text[0]} row {last_text[1]} ends in a split word"
                          f" before the prompt: '{row_of(last_text).text.strip()}'")
        seen = screen.tags()
        unseen = [t for t in printed if t not in seen]
        for t in unseen:
            r = row_of(t)
            if not all(r.unseen):
                errors.append(f"page {n}: {t[0]} row {t[1]} scrolls off unseen; mark its words"
                              f" with {{ }} and word the text to read whole without them:"
                              f" '{r.text.strip()}'")
        pages.append({"rows": [screen.text(r) for r in range(1, ROWS + 1)],
                      "unseen": unseen})
        printed = []
        last_text = None
        if op == "returnKeyBreak":
            screen.new_row()
        else:
            pass  # the cursor stays at the wrap position of the prompt row
    unseen_all = {t for p in pages for t in p["unseen"]}
    for name, (_, rows) in paragraphs.items():
        for k, r in enumerate(rows):
            if any(r.unseen) and (name, k + 1) not in unseen_all:
                errors.append(f"{name} row {k + 1} holds marked words but is seen:"
                              f" '{r.text.strip()}'")
    return pages, errors


def as_read(p, rows):
    """The paragraph's words as a reader meets them, unseen ones left out."""
    text = ""
    glue = False  # the last piece ended a row in a split word
    for r in rows:
        for k, (w, hidden) in enumerate(zip(r.words, r.unseen)):
            if hidden:
                continue
            text += w if glue or not text else " " + w
            glue = False
            if k == len(r.words) - 1 and r.split:
                if r.split == "mark":
                    text = text[:-1]
                glue = True
    return text.strip()


def render(src, mode):
    """(output text, errors) for the prose src; mode: "cpp", "rows" or "pages"."""
    blocks = parse(src)
    cpp, ops, paragraphs, errors = build(blocks)
    complete = len(paragraphs) == sum(1 for b in blocks if b["kind"] == "para")
    pages, page_errors = run_pages(ops, paragraphs) if complete else ([], [])
    errors += page_errors
    out = []
    if mode == "cpp":
        out = cpp
    elif mode == "rows":
        unseen = {t for pg in pages for t in pg["unseen"]}
        for name, (p, rows) in paragraphs.items():
            out.append(f"-- {name} ({len(rows)} rows)")
            for k, r in enumerate(rows):
                flag = "  (scrolls off unseen)" if (name, k + 1) in unseen else ""
                out.append((" " * (p["first"] - 1) if k == 0 else "") + r.text + "|" + flag)
                if k + 1 in p["breaks"]:
                    out.append("-- page break")
            if any(any(r.unseen) for r in rows):
                out.append("-- as read: " + as_read(p, rows))
    elif mode == "pages":
        for n, pg in enumerate(pages, 1):
            out.append(f"== page {n}")
            out.extend(r + "|" for r in pg["rows"])
            for name, k in pg["unseen"]:
                r = paragraphs[name][1][k - 1]
                out.append(f"-- scrolled off unseen: {name} row {k}: {r.text}")
    return "\n".join(out) + "\n", errors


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
    old = lines[begin + 1:end]
    for k in range(max(len(old), len(new))):
        a = old[k] if k < len(old) else "(nothing)"
        b = new[k] if k < len(new) else "(nothing)"
        if a != b:
            print(f"{cpp_path}:{begin + 2 + k}: has   {a.strip()}", file=sys.stderr)
            print(f"{cpp_path}:{begin + 2 + k}: prose {b.strip()}", file=sys.stderr)
            break
    print(f"{cpp_path}: the steps differ from the prose; run with --update", file=sys.stderr)
    return False


def main(argv):
    opts = dict(a[2:].split("=", 1) for a in argv[1:] if a.startswith("--") and "=" in a)
    flags = {a for a in argv[1:] if a.startswith("--") and "=" not in a}
    files = [a for a in argv[1:] if not a.startswith("--")]
    src = open(files[0]).read() if files else sys.stdin.read()
    mode = "rows" if "--rows" in flags else "pages" if "--pages" in flags else "cpp"
    target = opts.get("update") or opts.get("check")
    out, errors = render(src, "cpp" if target else mode)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        if not target:
            sys.stdout.write(out)
        return 1
    if target:
        return 0 if splice(target, out, "update" in opts) else 1
    sys.stdout.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
