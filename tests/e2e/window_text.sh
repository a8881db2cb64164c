#!/bin/sh
# window_text.sh PROGRAM FOLDER END
# Runs vurda (PROGRAM -S world0, in FOLDER) in a window on an X server of
# its own, without a terminal (setsid, standard input from /dev/null), and
# quits it as a player does: Esc, Up, Enter, Y in the window. The exit
# text must then show in the window, and END ends it: "key" types Space
# there, "TERM" sends SIGTERM. Exit status 0 when the program ended with
# status 0 and wrote nothing to standard output or standard error.
#
# Each key waits for what the program shows or writes: the X server's
# screen (its -fbdir file) and the log's "ExitProgram:" line. Only the
# Space that ends the exit text is typed again, until the game ends: the
# text drops the keys typed before it waits for one.
set -u
program=$1 folder=$2 end=$3
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1

fail() {
  echo "window_text: $*" >&2
  exit 1
}

xvfb_start

quitting() { ! running || grep -q "ExitProgram:" errfile.txt 2>/dev/null; }

rm -f errfile.txt
setsid -w "$program" -S world0 </dev/null >stdout.txt 2>stderr.txt &
game=$!
poll_running shows_colour || fail "the game showed no level$(ended_first)"
window=$(xdotool search --name '^vurda$' | head -n 1)
[ -n "$window" ] || fail "no window named vurda"

quit_from_menu "$window"
poll quitting || fail "the game did not quit"

poll_running shows_text || fail "the exit text did not show in the window$(ended_first)"
if [ "$end" = TERM ]; then
  kill -TERM "$game"
else
  # A key typed before the text waits for one is dropped: typed again at
  # each look until the game has ended.
  ended_by_space() { stopped || { xdotool key --window "$window" space && false; }; }
  poll ended_by_space || fail "the exit text did not end at a key"
fi
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "vurda ended with status $status"
# Nothing goes outside the window: the terminal is left as it was.
[ ! -s stdout.txt ] && [ ! -s stderr.txt ] ||
  fail "vurda wrote outside its window: $(cat stdout.txt stderr.txt)"
exit 0
