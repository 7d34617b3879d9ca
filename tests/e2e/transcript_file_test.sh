#!/usr/bin/env bash
# The transcript file over a session's life: one session writes it at a time; a
# write past the limit on file sizes ends the program as the signal does, terminal
# restored, the file whole up to its last screen (or, the signal ignored, the failure
# is reported and the status is 1); a new session starts on a line of its own after
# a file cut short; a session kept from the main menu reopens at the main menu.
source "$(dirname "$0")/lib.sh"
RUNNER=$(cd "$BIN_DIR" && pwd)/tesla-coil-script

# expected KEYS: the transcript a session from the main menu writes for KEYS.
expected() { printf '%s' "$1" | "$RUNNER" --from-menu --transcript; }

# Two sessions, one file: the second is refused while the first is running, and the
# first's file stays as it writes it.
start 80 25
f=$WORK/shared.txt
RUN_ARGS="--transcript $(printf %q "$f")" run_at_menu
status=0
"$PROG" --transcript "$f" </dev/null >/dev/null 2>"$WORK/err" || status=$?
[ "$status" = 2 ] || fail "a second writer: status $status, expected 2: $(cat "$WORK/err")"
grep -qxF "tesla-coil: cannot write the transcript to '$f': another session is writing to it" \
    "$WORK/err" || fail "a second writer: the message is $(cat "$WORK/err")"
t send-keys -t s r
wait_for "E N T E R   Y O U R   S E L E C T I O N"
cmp -s "$f" <(expected r) || fail "the first session's transcript is not as it wrote it"
t send-keys -t s m e x
expect_restored 0
# Once the first has ended, the file is free (here the program then wants a terminal).
status=0
"$PROG" --transcript "$f" </dev/null >/dev/null 2>"$WORK/err" || status=$?
[ "$status" = 1 ] || fail "after the first session: status $status: $(cat "$WORK/err")"

# A file size limit of 1024 bytes: the design menu's screen fits (908 bytes), the next
# does not. SIGXFSZ ends the program with the terminal given back, and the file holds
# the screens before, whole.
start 80 25
RUN_SETUP="ulimit -f 1" RUN_ARGS="--transcript $(printf %q "$WORK/limit.txt")" run_at_menu
t send-keys -t s r
wait_for "E N T E R   Y O U R   S E L E C T I O N"
t send-keys -t s 1
expect_restored $((128 + $(kill -l XFSZ)))
cmp -s "$WORK/limit.txt" <(expected r) || fail "after SIGXFSZ the file is $(wc -c <"$WORK/limit.txt") bytes: $(tail -3 "$WORK/limit.txt")"

# The signal ignored (as a parent may leave it): the write fails instead; the session
# goes on, the failure is reported when it ends, with status 1, and the file is whole.
start 80 25
RUN_SETUP="trap '' XFSZ; ulimit -f 1" RUN_ARGS="--transcript $(printf %q "$WORK/ignored.txt")" run_at_menu
t send-keys -t s e
wait_for "TESLA PROGRAM ENDED"
t send-keys -t s x
expect_restored 1
grep -qF "the transcript '$WORK/ignored.txt' could not be written to the end: File too large" <<<"$(t capture-pane -p -J -t s)" ||
    fail "the failed write is not reported"
cmp -s "$WORK/ignored.txt" <(expected "") || fail "the file is not whole: $(tail -3 "$WORK/ignored.txt")"

# A transcript cut short inside a row (a kill, a full disk): the next session starts on
# a line of its own, and its keys reopen where it was.
expected "s" | head -c -200 > "$WORK/cut.txt"
last=$(tail -c 20 "$WORK/cut.txt")
[ -n "$last" ] && [ "$(tail -c 1 "$WORK/cut.txt" | od -An -c | tr -d ' ')" != '\n' ] || fail "the fixture ends a line"
lines=$(wc -l <"$WORK/cut.txt")
start 80 25
RUN_ARGS="--transcript $(printf %q "$WORK/cut.txt")" run_at_menu
t send-keys -t s r
wait_for "E N T E R   Y O U R   S E L E C T I O N"
sed -n "$((lines + 1))p" "$WORK/cut.txt" | grep -qxF -- "$last" || fail "the cut row is not kept on its line"
sed -n "$((lines + 2))p" "$WORK/cut.txt" | grep -qx "Tesla coil designer: transcript of a session, started at the main menu." ||
    fail "the new session's title is not on a line of its own: $(sed -n "$((lines + 1)),$((lines + 2))p" "$WORK/cut.txt")"
pid=$(program_pid)
kill -TERM "$pid"
expect_restored $((128 + $(kill -l TERM)))

# Reopened: the new session's keys, from the main menu where it began (typed at the
# opening, r would only end the star field).
start 80 25
RUN_ARGS="--keys $(printf %q "$WORK/cut.txt")" run_program
wait_for "E N T E R   Y O U R   S E L E C T I O N" 10
! grep -qE "$STAR_PROMPT" <<<"$(screen)" || fail "reopened at the opening"
t send-keys -t s m e x
expect_restored 0
# Ended mid-entry in every way that still runs code (a signal, the window closed, also
# with hangups ignored as nohup sets them, a crash): the keys typed into the entry are
# the file's last line, and reopened, the entry holds them again.
for how in TERM HUP SEGV window window-nohup; do
    f=$WORK/entry-$how.txt
    start 80 25
    setup=
    [ "$how" = window-nohup ] && setup="trap '' HUP"
    RUN_SETUP=$setup RUN_ARGS="--transcript $(printf %q "$f")" run_at_menu
    t send-keys -t s r
    wait_for "E N T E R   Y O U R   S E L E C T I O N"
    t send-keys -t s 1
    wait_for "V O L T A G E   \( R M S \)   \?"
    t send-keys -t s 1 5 0
    wait_for "V O L T A G E   \( R M S \)   \?   1 5 0"
    if [ "${how%-nohup}" = window ]; then
        t kill-server
    else
        kill -s "$how" "$(program_pid)"
        expect_restored $((128 + $(kill -l "$how")))
    fi
    for i in $(seq 40); do [ "$(tail -n 1 "$f")" = "--- keys: 150" ] && break; sleep 0.05; done
    [ "$(tail -n 1 "$f")" = "--- keys: 150" ] || fail "$how: the file ends $(tail -n 2 "$f")"
    start 80 25
    RUN_ARGS="--keys $(printf %q "$f")" run_program
    wait_for "V O L T A G E   \( R M S \)   \?   1 5 0" 10
    t send-keys -t s 0 0 Enter
    wait_for "C U R R E N T   R A T I N G"
done
echo "PASS"
