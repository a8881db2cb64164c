#!/bin/sh
# window_pause.sh PROGRAM FOLDER SCREEN SIGNAL
# Runs winvurda PROGRAM (with -S, in FOLDER) in a window on an X server of
# its own beside another client, and moves the focus to the other
# client's window while SCREEN shows: "menu" (the pause menu of the level
# world0) or "movie" (the intro movie at the start). With the focus away
# the whole game pauses: the title says "(Paused) Zandaroth" and the
# picture stands still. With the focus back the title is "Zandaroth"
# again and the picture moves on (the menu's selected line pulses, the
# movie plays on). With the focus away once more, SIGNAL (TERM or INT)
# ends the game with its own quit, with no keyboard failure in its log.
# The script prints how long the end took after the signal, and asserts
# nothing on times.
set -u
program=$1 folder=$2 screen=$3 signal=$4
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1

fail() {
  echo "window_pause ($screen, $signal): $*" >&2
  exit 1
}

xvfb_start
other_client_start
rm -f errfile.txt
level=
[ "$screen" = menu ] && level=world0
# Started as from a desktop (see window_boxes.sh).
setsid -w env --default-signal=INT "$program" -S $level </dev/null >stdout.txt 2>stderr.txt &
game=$!
poll_running shows_colour || fail "the game showed no picture$(ended_first)"
window=$(xdotool search --class '^winvurda$' | head -n 1)
[ -n "$window" ] || fail "no window of class winvurda"
[ "$screen" = menu ] && open_pause_menu "$window"

title() { xdotool getwindowname "$window" 2>/dev/null; }
paused() { [ "$(title)" = "(Paused) Zandaroth" ]; }
active() { [ "$(title)" = "Zandaroth" ]; }
# The rows of the game's window.
picture() { screen_sum 0 479; }
# The picture is not the one kept in $still: once it was not, it has
# moved on (a pulsing line may come back to the same look).
moved=
moved_on() {
  [ -n "$moved" ] || [ "$(picture)" = "$still" ] || moved=yes
  [ -n "$moved" ]
}
away() {
  xdotool windowfocus "$other"
  poll_running paused || fail "the title did not say the game paused ($1): '$(title)'$(ended_first)"
}

away "first time"
# The picture stands still however long the game stays paused.
still=$(picture)
for sample in 1 2 3 4 5; do
  sleep 0.2
  moved_on && fail "the picture changed while the game was paused (sample $sample)"
done
xdotool windowfocus "$window"
poll_running active || fail "the title did not come back with the focus: '$(title)'$(ended_first)"
poll_running moved_on || fail "the picture did not move on with the focus back$(ended_first)"

away "second time"
sent=$(date +%s%N)
kill -"$signal" "$game"
poll stopped || fail "the game did not end after SIG$signal"
ended=$(date +%s%N)
echo "window_pause ($screen): the game ended $(((ended - sent) / 1000000)) ms after SIG$signal"
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "ended with status $status after SIG$signal, not its quit's 0: $(cat stderr.txt)"
grep -q 'Failed' errfile.txt && fail "the game failed: $(grep Failed errfile.txt)"
grep -q '^shutdown_exit: ' errfile.txt || fail "the game did not end with its own quit: $(tail -n 20 errfile.txt)"
exit 0
