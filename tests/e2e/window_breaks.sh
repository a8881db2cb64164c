#!/bin/sh
# window_breaks.sh PROGRAM FOLDER WHERE BREAK
# Runs the game PROGRAM (vurda or winvurda, with -S, in FOLDER; or vantu)
# in a window on an X server of its own, without a terminal, and breaks
# its connection to the server, or its window, at WHERE:
#   fatal  winvurda's box after the fatal error (a level that is not there);
#   quit   winvurda's exit-text box after QUIT, the run recorded in t;
#   level  in the level, the run recorded in t, once the recording has
#          reached its file;
#   menu   in the pause menu, the run recorded in t;
#   run    vantu, once it shows its display.
# BREAK is how: "windowkill" kills the X client of the game's window (as
# a desktop's force quit does), "windowclose" destroys the window from
# another client (as some task managers do), "server" ends the X server.
# Exit status 0 when the program ended at once (the old hang is told by a
# generous limit, never a tight one) with status 1 and a
# line that says why (and not Xlib's own text), left no process behind
# (a box's included) and, on
# a server that still runs, no window; its recording is as a quit request
# would leave it: unchanged since the exit text's box showed, else cut to
# its last whole frame, where its playback stops ("PlaybackStartFrame:
# Sync error near file pos N", N the file's size).
set -u
program=$1 folder=$2 where=$3 break=$4
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1
name=$(basename "$program")

fail() {
  echo "window_breaks ($name, $where, $break): $*" >&2
  [ -n "$game" ] && end_session
  exit 1
}

xvfb_start

# Started as from a desktop (see window_boxes.sh), in a session of its
# own: every process of the program is in the session $game.
start() {
  setsid -w env --default-signal=INT "$program" "$@" </dev/null >stdout.txt 2>stderr.txt &
  game=$!
}
session_pids() { ps -e -o sid= -o pid= | awk -v sid="$game" '$1 == sid { print $2 }'; }
session_left() { session_pids | wc -l; }
session_ended() { [ "$(session_left)" -eq 0 ]; }
# What a failed run leaves: ended one by one.
end_session() {
  for pid in $(session_pids); do
    kill -KILL "$pid" 2>/dev/null
  done
}
size() { wc -c <t; }
# The game's window: the one of the program's class (a box has none).
game_window() { xdotool search --class "^$name\$" | head -n 1; }
window_gone() { ! xwininfo -id "$window" >/dev/null 2>&1; }
# The recording has reached its file: the first buffer of frames is written.
recording_written() { [ -s t ]; }

rm -f errfile.txt t
case $where in
fatal)
  start -S nosuchlevel
  caption="graceful_exit: "
  poll_running box_shown || fail "no box captioned '$caption' showed$(ended_first)" ;;
quit)
  start -S -Rt world0
  caption=Zandaroth
  poll_running shows_colour || fail "the game showed no level$(ended_first)"
  quit_from_menu "$(game_window)"
  poll_running box_shown || fail "no box captioned '$caption' showed$(ended_first)"
  before=$(size) ;;
level)
  start -S -Rt world0
  poll_running recording_written || fail "the recording did not reach its file$(ended_first)" ;;
menu)
  start -S -Rt world0
  poll_running shows_colour || fail "the game showed no level$(ended_first)"
  open_pause_menu "$(game_window)" ;;
run)
  start
  poll_running shows_colour || fail "the emulator showed no display$(ended_first)" ;;
esac

if [ "$break" != server ]; then
  window=$(game_window)
  [ -n "$window" ] || fail "no window of class $name"
  xdotool "$break" "$window"
else
  kill "$xvfb"
  wait "$xvfb"
  xvfb=
fi
poll stopped || fail "the program did not end"
wait "$game"
status=$?
poll session_ended || fail "$(session_left) processes of the program were left behind"
game=
[ "$status" -eq 1 ] || fail "ended with status $status, not 1"
if [ -n "$xvfb" ]; then
  [ -z "${caption:-}" ] || poll box_gone || fail "the box stayed"
  poll window_gone || fail "the window stayed"
fi

case $where in
quit) [ "$(size)" -eq "$before" ] || fail "the recording changed from $before to $(size) bytes" ;;
level | menu)
  VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1 "$program" -S -Pt world0 >/dev/null 2>&1
  played=$?
  grep -q "^PlaybackStartFrame: Sync error near file pos $(size)\$" errfile.txt ||
    fail "the recording ($(size) bytes) did not play back to its end (status $played): $(cat errfile.txt)" ;;
esac
if [ "$break" = windowclose ]; then
  said="the window on the X server :[0-9]* was destroyed by another client; the program ends"
else
  said="the connection to the X server :[0-9]* is broken; the program ends"
fi
grep -q "^host: $said\$" stderr.txt || fail "did not say why it ended: $(cat stderr.txt)"
! grep -q "X Error" stderr.txt || fail "Xlib's own text: $(cat stderr.txt)"
exit 0
