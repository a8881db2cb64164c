#!/bin/sh
# window_uncovered.sh PROGRAM FOLDER
# Runs the game PROGRAM (vurda or winvurda, in FOLDER, which has no
# player list) in a window on an X server of its own until it asks ENTER
# YOUR NAME, and waits there for a key. Another client's window is put
# over the game's and taken away three times: the focus left where it
# was, after the focus went to it and came back, and while the focus is
# still away (winvurda pauses there). Each time the game's window must
# show again what it showed before, though no key was typed. Exit status
# 0 when it did every time; the game is then ended by SIGTERM.
set -u
program=$1 folder=$2
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1
name=$(basename "$program")

fail() {
  echo "window_uncovered ($name): $*" >&2
  exit 1
}

xvfb_start
# The pointer stays outside every window: its picture is drawn into the
# screen, and a window's pointer differs from the next one's.
xdotool mousemove --sync 1020 764

# The game's window (960x720 at 32,24): a sum of its rows.
window_sum() { screen_sum 24 743; }
# The picture stays as it is (a shell screen opens in steps).
still() {
  sum=$(window_sum)
  sleep 0.5
  [ "$sum" = "$(window_sum)" ]
}
# ENTER YOUR NAME, shown whole: gold text on the prompt's rows of a
# picture at rest.
prompt_shown() { [ "$(gold 380 415)" -gt 0 ] && still; }
shown_again() { [ "$(window_sum)" = "$before" ]; }
# The other client's window, shown over the game's.
cover_window() { xdotool search --name '^xmessage$' | head -n 1; }
covered() { [ -n "$(cover_window)" ] && ! shown_again; }

rm -f errfile.txt player.lst
# Without the intro movie, whose picture moves: the prompt comes first.
sed -i 's/FMV=ON/FMV=OFF/' vurda.cfg
setsid -w "$program" </dev/null >stdout.txt 2>stderr.txt &
game=$!
poll_running prompt_shown || fail "the name prompt did not show$(ended_first)"
before=$(window_sum)
game_window=$(xdotool search --name "^($name|Zandaroth)\$" | head -n 1)
[ -n "$game_window" ] || fail "no window of the game"

cover=
trap '[ -n "$cover" ] && kill "$cover" 2>/dev/null; window_run_stop' EXIT
for focus in unmoved back away; do
  xmessage -geometry 500x300+200+200 "a window over the game's" &
  cover=$!
  poll covered || fail "the other window did not show over the game's"
  [ "$focus" = unmoved ] || xdotool windowfocus "$(cover_window)"
  [ "$focus" = back ] && xdotool windowfocus "$game_window"
  kill "$cover"
  wait "$cover" 2>/dev/null
  cover=
  poll_running shown_again ||
    fail "the game's window did not show its picture again, the focus $focus$(ended_first)"
done

kill -TERM "$game"
poll stopped || fail "the game did not end after SIGTERM"
exit 0
