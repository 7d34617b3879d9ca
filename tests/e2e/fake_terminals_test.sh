#!/usr/bin/env bash
# The opening's distributor screen as terminals told by their answers get it. A fake
# terminal on a pty answers the start-up questions as each terminal does (its
# answers, a 100 x 25 window of 8 x 18 pixel cells); what the program sent is read
# while the screen twinkles.
# - Konsole paints the cell right of a sixel image in its own background, whatever
#   the cell held: beside the picture a column of its grey, not the screen's black
#   surround. After each image that ends at the screen's last column the program
#   sends that cell again, in Konsole only.
# - qterminal draws braille (which most monospace fonts lack) at the width of the
#   font it takes it from, moving the rest of the row: the address beside the logo
#   went ragged. It gets the dots as middle dots and quadrant blocks, which every
#   monospace font has; the others braille.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
HERE=$(cd "$(dirname "$0")" && pwd)
cat > "$WORK/fake_terminal.py" <<'PY'
import os, re, sys, time
sys.path.insert(0, sys.argv[1])
import answering_terminal

prog, secondary, primary = sys.argv[2], sys.argv[3].encode(), sys.argv[4].encode()
plain = {"PATH": os.environ["PATH"], "HOME": os.environ["HOME"], "TERM": "xterm-256color",
         "LANG": "C.UTF-8"}
os.environ.clear()
os.environ.update(plain, **dict(a.split("=", 1) for a in sys.argv[5:] if "=" in a))
ANSWERS = {b"\x1b[>c\x1b[c": b"\x1b[>" + secondary + b"c\x1b[?" + primary + b"c",
           b"\x1b[16t\x1b[14t\x1b[c": b"\x1b[6;18;8t\x1b[4;450;800t\x1b[?" + primary + b"c"}
sent, shown = b"", None

def answer(data, now):
    global sent
    sent += data
    return data, [(now, reply) for question, reply in ANSWERS.items() if question in data]

# Until the distributor's screen (after the credits' 3 s) has twinkled for 1.5 s.
def until(now):
    global shown
    if shown is None and b"Press any key" in sent:
        shown = now
    return shown is not None and now > shown + 1.5

answering_terminal.run([prog], answer, held=(), window=(25, 100, 800, 450), until=until)

# Each image: where it was placed, its size, and what came after it up to the next
# image or the cursor's restoring.
images = besides = 0
for m in re.finditer(rb"\x1b\[(\d+);(\d+)H\x1bP9;1q\"1;1;(\d+);(\d+).*?\x1b\\(.*?)(?=\x1b8|\x1b\[\d+;\d+H\x1bP)",
                     sent, re.S):
    row, column, width, height = (int(g) for g in m.groups()[:4])
    after = m.group(5)
    images += 1
    last = column - 1 + width // 8  # the last column it covers, from 1
    for r in range(row, row + height // 18):
        redrawn = re.search(rb"\x1b\[%d;%dH(?:\x1b[^ ]*?m)* " % (r, last + 1), after)
        if redrawn:
            # in the screen's black surround
            colours = re.findall(rb"48;2;(\d+;\d+;\d+)", sent[:m.start(5) + redrawn.end()])
            if colours[-1] != b"0;0;0":
                sys.exit(f"row {r}: the cell right of the image sent again in {colours[-1]}")
            besides += 1
        elif last == 90 and sys.argv[3] == "1;115;0":
            sys.exit(f"row {r}: the cell right of the image ({row};{column}, {width} x {height}) not sent again")
braille = len(re.findall(rb"\xe2[\xa0-\xa3][\x80-\xbf]", sent))  # U+2800 to U+28FF
monospace = len(re.findall(rb"\xc2\xb7|\xe2\x96[\x80-\x9f]", sent))  # middle dots, blocks
print(images, besides, braille, monospace)
PY
# terminal, its secondary and primary attributes, variables, the cell beside an image
# sent again, the dots (sixel: none)
table='Konsole 1;115;0 62;1;4 KONSOLE_VERSION=221203 yes sixel
xterm-vt340 19;379;0 63;1;2;4;6;9;15;16;22;28 XTERM_VERSION=XTerm(379) no sixel
mlterm 24;279;0 63;1;2;3;4;6;7;15;18;22;29 - no sixel
qterminal 0;115;0 1;2 COLORTERM=truecolor no monospace
xterm 41;379;0 64;1;2;6;9;15;16;17;18;21;22;28 XTERM_VERSION=XTerm(379) no braille'
# All at once: each waits out the credits' 3 s.
while read -r name secondary primary vars _; do
    # shellcheck disable=SC2086
    python3 "$WORK/fake_terminal.py" "$HERE" "$PROG" "$secondary" "$primary" $vars >"$WORK/$name.found" 2>&1 &
    echo $! >"$WORK/$name.pid"
done <<<"$table"
while read -r name _ _ _ again dots; do
    wait "$(cat "$WORK/$name.pid")" || fail "$name: $(cat "$WORK/$name.found")"
    read -r images besides braille monospace <"$WORK/$name.found"
    if [ "$dots" = braille ]; then
        [ "$braille" -gt 20 ] || fail "$name: $braille braille cells sent"
        echo "$name: $braille braille cells"
        continue
    elif [ "$dots" = monospace ]; then
        [ "$braille" -eq 0 ] || fail "$name: $braille braille cells sent"
        [ "$monospace" -gt 20 ] || fail "$name: $monospace dots sent"
        echo "$name: no braille, $monospace middle dots and blocks"
        continue
    fi
    [ "${images:-0}" -gt 1 ] || fail "$name: $images images sent: the picture was not drawn in sixel"
    if [ "$again" = yes ]; then
        [ "$besides" -ge 24 ] || fail "$name: the cell beside the image sent again $besides times"
    else
        [ "$besides" -eq 0 ] || fail "$name: the cell beside the image sent again $besides times"
    fi
    echo "$name: $images images, the cell beside them sent again $besides times"
done <<<"$table"
echo PASS
