#!/bin/sh
# window_focus.sh PROGRAM FOLDER
# Plays cut.rec (a recording cut a few seconds after its first death and
# the start again: the death's fade, with videos on its movie and mode
# sets) with winvurda PROGRAM in a window on an X server of its own,
# beside another client, and moves the focus to the other client's
# window and back, again and again, from the level's first picture to
# the box the playback's end at the cut shows: a focus switch at
# whatever moment of the death never ends the game. FOLDER holds the
# game's data, cut.rec and its vurda.cfg (the mode and the videos
# setting of the case).
# Exit status 0 when the playback came to its cut ("PlaybackStartFrame:
# Sync error near file pos N", N the cut's size, in its box and log) and,
# the box answered, ended with status 1 and no other error. The test
# waits for what it needs; the switching runs beside the game and times
# nothing.
set -u
program=$1 folder=$2
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1

switcher=
fail() {
  echo "window_focus ($(head -n 1 vurda.cfg | tr -d '\r'), $(grep FMV vurda.cfg | tr -d '\r')): $*" >&2
  [ -n "$switcher" ] && kill "$switcher" 2>/dev/null
  exit 1
}

xvfb_start
other_client_start
rm -f errfile.txt
# Started as from a desktop (see window_boxes.sh).
setsid -w env --default-signal=INT "$program" -Pcut.rec -Wworld0.wpr world0 </dev/null >stdout.txt 2>stderr.txt &
game=$!
caption=PlaybackStartFrame
game_window() { xdotool search --class '^winvurda$' | head -n 1; }
poll_running shows_colour || fail "the game showed no level$(ended_first)"
window=$(game_window)
[ -n "$window" ] || fail "no window of class winvurda"

# The user switches: a while in the game, a while in the other window
# (the game pauses there), until the game shows a box or ends.
(
  while :; do
    xdotool windowfocus "$other" 2>/dev/null
    sleep 0.3
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.7
  done
) &
switcher=$!
# A fatal error ends the game through its box as well: its caption names
# the failed call, and the log says it.
failed() { grep -q 'Failed' errfile.txt 2>/dev/null; }
box_or_failed() { box_shown || failed; }
poll_running box_or_failed || fail "no box captioned '$caption' showed$(ended_first): $(cat errfile.txt)"
kill "$switcher"
wait "$switcher" 2>/dev/null
switcher=
failed && fail "the game failed: $(grep Failed errfile.txt)"
xdotool windowfocus "$window" 2>/dev/null
xdotool key --window "$(box | cut -d' ' -f1)" Return
poll stopped || fail "the program did not end after the box's Return"
wait "$game"
status=$?
game=
[ "$status" -eq 1 ] || fail "ended with status $status, not 1: $(cat errfile.txt)"
# The playback kept in step through the death to its cut.
size=$(wc -c <cut.rec)
grep -q "^PlaybackStartFrame: Sync error near file pos $size\$" errfile.txt ||
  fail "the playback did not end at its cut (byte $size): $(tail -n 20 errfile.txt)"
exit 0
