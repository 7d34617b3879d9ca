#!/usr/bin/env bash
# The lone Escape: a terminal sends the Alt keys as Escape and the key, so an Escape
# waits a moment (40 ms) for what follows. A letter well after it is a key of its own;
# a letter that comes with it makes Alt and the letter. Seen in a line entry, where
# Escape empties the entry and an Alt key does nothing.
source "$(dirname "$0")/lib.sh"
SCREEN_PROG=$(cd "$BIN_DIR" && pwd)/terminal-bench-screen
[ -x "$SCREEN_PROG" ] || fail "$SCREEN_PROG was not built"
PROG=$SCREEN_PROG

start 80 25
run_program
wait_for "L I N E   2 4"

# Escape, then a letter 150 ms later: two keys.
t send-keys -t s i
wait_for "N A M E \?$"
t send-keys -t s -l "ab"
wait_for "N A M E \?   a b$"
t send-keys -t s Escape
sleep 0.15
t send-keys -t s -l "c"
t send-keys -t s Enter
wait_for "G O T   c$"

# Escape and the letter at once: Alt+C, which the entry ignores.
t send-keys -t s i
wait_for "N A M E \?$"
t send-keys -t s -l "ab"
wait_for "N A M E \?   a b$"
t send-keys -t s -l $'\ec'
t send-keys -t s Enter
wait_for "G O T   a b$"

t send-keys -t s q
expect_restored 0
echo "PASS"
