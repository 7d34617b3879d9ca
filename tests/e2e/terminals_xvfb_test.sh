#!/usr/bin/env bash
# The main menu in two terminals besides xterm, each told by its own answer at
# start, whatever it inherited: mlterm (TERM=mlterm, whose description has 8
# colours) in wide letters and near the PC's own grey, not the 8-colour fallback's
# #e5e5e5; st started from Konsole (KONSOLE_VERSION passed on) in two columns a cell,
# not in double-width lines it cannot draw, which would squeeze the screen into the
# left half. Both centred. And the opening's distributor screen in qterminal, which
# draws braille from a font of other widths and moves the rest of a row with it:
# the address beside the logo stays one straight column.
# Usage: terminals_xvfb_test.sh <directory of the built programs>
# SHOTS=DIR keeps the screenshots there.
set -euo pipefail

BIN_DIR=${1:?usage: $0 <directory of the built programs>}
. "$(dirname "$0")/private_x.sh"
private_x "$BIN_DIR" "${SHOTS:-}" "Xvfb mlterm st qterminal xwd convert xdotool script python3" \
    "xvfb mlterm stterm qterminal x11-apps imagemagick xdotool xfonts-base"
. "$(dirname "$0")/window_shots.sh"

# run_in NAME VARIABLES COMMAND...: the program at the menu in the terminal that
# COMMAND starts (its own command last), in a plain environment with VARIABLES, its
# output recorded; WINDOW and EMULATOR_PID set. (ARGS: the program's arguments
# instead of --from-menu; FIND: how xdotool finds the window instead of by process.)
run_in() {
    local name=$1 vars=$2
    shift 2
    rm -f "$WORK/pid" "$WORK/$name.sent"
    cat >"$WORK/run.sh" <<EOF
#!/bin/sh
echo \$\$ > "$WORK/pid"
exec script -qfec "$PROG ${ARGS---from-menu}" "$WORK/$name.sent"
EOF
    chmod +x "$WORK/run.sh"
    # shellcheck disable=SC2086
    env -i PATH="$PATH" HOME="$WORK" DISPLAY="$DISPLAY" LANG=C.UTF-8 TC_E2E_RUN="$TC_E2E_RUN" $vars \
        "$@" "$WORK/run.sh" >"$WORK/$name.log" 2>&1 &
    XTERM_PID=$!
    EMULATOR_PID=$XTERM_PID
    for _ in $(seq 100); do [ -s "$WORK/pid" ] && break; sleep 0.1; done
    [ -s "$WORK/pid" ] || fail "$name: the program did not start: $(cat "$WORK/$name.log")"
    # shellcheck disable=SC2086
    WINDOW=$(xdotool search --sync --onlyvisible ${FIND:---pid $EMULATOR_PID} | head -1)
    [ -n "${ARGS+set}" ] || shot "$name"
}

near() { # near R,G,B VALUE: every channel within 4 of VALUE
    local c
    for c in ${1//,/ }; do [ $((c - $2)) -le 4 ] && [ $(($2 - c)) -le 4 ] || return 1; done
}

run_in mlterm "" mlterm -g 100x25+0+0 -e
expect_centred mlterm
grep -q $'\e#6' "$WORK/mlterm.sent" || fail "mlterm: no double-width lines"
near "$GREY" 170 || fail "mlterm: the menu's grey is $GREY, not the PC's 170,170,170"
stop_xterm

run_in st-from-konsole "KONSOLE_VERSION=221203" st -g 100x25+0+0 -e
expect_centred "st started from Konsole"
! grep -q $'\e#6' "$WORK/st-from-konsole.sent" || fail "st: double-width lines sent"
near "$GREY" 170 || fail "st: the menu's grey is $GREY"
stop_xterm

# The distributor's screen in qterminal, its braille-free dots twinkling: the left
# edge of each of the six address lines (right of the logo), where a column of the
# window holds a letter's stroke (4 pixels or more of the line; a star is smaller).
ARGS= FIND="--class qterminal" run_in qterminal-opening "COLORTERM=truecolor" qterminal --geometry 1040x640+0+0 -e
sleep 4
xwd -id "$WINDOW" -silent | convert xwd:- "$WORK/qterminal-opening.png"
width=$(identify -format %w "$WORK/qterminal-opening.png")
edges=$(convert "$WORK/qterminal-opening.png" -colorspace gray -threshold 60% -depth 8 gray:- | python3 -c "
import sys
px, width = sys.stdin.buffer.read(), $width
rows = [px[y * width:(y + 1) * width] for y in range(len(px) // width)]
left, right = width * 45 // 100, width - 24  # right of the logo, left of the scroll bar
# The text area starts where the window's bars end: the first row mostly dark.
top = next(y for y, row in enumerate(rows) if sum(1 for b in row if b) < width // 10)
# Lines of text: runs of rows with more lit pixels than a star's, as tall as letters.
lines, inside = [], False
for y in range(top, len(rows)):
    text = sum(1 for b in rows[y][left:right] if b) > 3
    if text and not inside:
        lines.append([y, y])
    if text:
        lines[-1][1] = y
    inside = text
lines = [l for l in lines if l[1] - l[0] >= 7]
edges = []
for first, last in lines[:6]:
    for x in range(left, right):
        if sum(1 for y in range(first, last + 1) if rows[y][x]) >= 4:
            edges.append(x)
            break
print(*edges)")
read -ra edge <<<"$edges"
[ "${#edge[@]}" -eq 6 ] || fail "qterminal: ${#edge[@]} address lines found ($edges)"
spread=$(printf '%s\n' "${edge[@]}" | sort -n | sed -n '1p;$p' | paste -sd' ' | awk '{print $2 - $1}')
[ "$spread" -le 6 ] || fail "qterminal: the address lines start at x = $edges: ragged by $spread px"
echo "qterminal: the address lines start at x = $edges"
stop_xterm

if [ -n "${SHOTS:-}" ]; then cp "$WORK"/*.png "$SHOTS"/; fi
echo "PASS"
