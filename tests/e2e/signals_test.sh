#!/usr/bin/env bash
# Signals: Ctrl-Break from outside (SIGINT), the window closed (SIGHUP), SIGTERM and
# a crash all give the terminal back as it was.
source "$(dirname "$0")/lib.sh"

# Ended by a signal: the terminal restored, and the status of a death by that signal.
for signal in TERM HUP SEGV ABRT; do
    start 80 25
    run_program
    to_menu
    kill -s "$signal" "$(program_pid)"
    expect_restored $((128 + $(kill -l "$signal")))
done

# SIGINT is Ctrl-Break: the break report, a fresh key, a normal end.
start 80 25
run_program
to_menu
kill -s INT "$(program_pid)"
wait_for "H i t   a n y   k e y   t o   r e t u r n   t o   s y s t e m"
screen | grep -qF "* B r e a k *" || fail "no *Break* report"
sleep 0.5  # keys typed during the short pause after the message do not count
t send-keys -t s x
expect_restored 0

# Ctrl-C typed is a key (character 3): at the menu it only redraws it.
start 80 25
run_program
to_menu
t send-keys -t s C-c
sleep 0.2
screen | grep -q "Break" && fail "Ctrl-C typed broke the program"
t send-keys -t s e
wait_for "TESLA PROGRAM ENDED"
t send-keys -t s q
expect_restored 0
echo "PASS"
