#!/bin/sh
# window_limits.sh PROGRAM FOLDER WHERE SIGNAL
# Runs PROGRAM (vurda or winvurda with -S world0, or vantu with the
# images that VANTU_IMAGES names; in FOLDER) in a window on an X
# server of its own, without a terminal, where it cannot go on as it
# usually does, and sends it SIGNAL (TERM, INT or HUP):
#   limit  under a process limit (at most 2 processes of its user; as
#          user 65534 when the test runs as root): it must show its first
#          frame; one SIGNAL then ends it as its quit does (status 0);
#   stuck  with the X server stopped once the program shows its first
#          frame, so that it waits in a present for good: SIGNAL, sent
#          again at each look, must end it once one comes a second after
#          the first: status 1, "host: interrupted, the run ends" on
#          standard error, no process of it left behind, and the game's
#          log holds what it held when the server stopped;
#   box    the same once winvurda shows the box of a fatal error (a level
#          that is not there);
#   depth8 on an X server of 8 bits a pixel, whose visuals SDL's renderer
#          has no pixel format for: it must draw its picture (the middle
#          of its window, which the screen's middle is, not one flat
#          colour); one SIGNAL then ends it as its quit does (status 0).
# Exit status 0 when it did.
set -u
program=$1 folder=$2 where=$3 signal=$4
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1
name=$(basename "$program")

fail() {
  echo "window_limits ($name, $where, $signal): $*" >&2
  [ -n "$xvfb" ] && kill -CONT "$xvfb"
  exit 1
}

if [ "$where" = depth8 ]; then
  xvfb_start 8
else
  xvfb_start
fi

case $name in
# shellcheck disable=SC2086
vantu) arguments= && cp $VANTU_IMAGES . || fail "cannot copy vantu's images" ;;
*) arguments="-S world0" && [ "$where" = box ] && arguments="-S nosuchlevel" ;;
esac
limited=
if [ "$where" = limit ]; then
  limited="prlimit --nproc=2"
  if [ "$(id -u)" -eq 0 ]; then
    # The limit counts the user's processes: a user of its own has none
    # but the program.
    chown -R 65534:65534 . || fail "cannot hand the folder to user 65534"
    limited="setpriv --reuid=65534 --regid=65534 --clear-groups $limited"
  fi
fi

# Started as from a desktop (see window_boxes.sh): SIGINT and SIGHUP are
# not ignored.
rm -f errfile.txt
# shellcheck disable=SC2086
setsid -w env --default-signal=INT,HUP $limited "$program" $arguments </dev/null >stdout.txt 2>stderr.txt &
game=$!
# Every process of the program is in the session $game.
session_left() { ps -e -o sid= | awk -v sid="$game" '$1 == sid' | wc -l; }
# The window (960x720, centred on the 1024x768 screen) shows a picture.
shows_picture() { screen_varies 100 100 900 700; }
if [ "$where" = box ]; then
  caption="graceful_exit: "
  poll box_shown || fail "no box captioned '$caption' showed: $(cat stderr.txt)"
elif [ "$where" = depth8 ]; then
  poll_running shows_picture || fail "the window stayed one colour$(ended_first)"
else
  poll shows_colour || fail "no frame showed: $(cat stderr.txt)"
fi

if [ "$where" = limit ] || [ "$where" = depth8 ]; then
  kill -"$signal" "$game"
  poll stopped || fail "SIG$signal did not end it"
  wait "$game"
  status=$?
  game=
  [ "$status" -eq 0 ] || fail "ended with status $status, not 0: $(cat stderr.txt)"
  exit 0
fi

kill -STOP "$xvfb"
[ -f errfile.txt ] && cp errfile.txt logged.txt
sent=0
# The program ends at a signal a second after the first; those between
# count with the first.
signal_again() {
  sent=$((sent + 1))
  kill -"$signal" "$game"
  stopped
}
poll signal_again || fail "$sent signals (SIG$signal) did not end it"
wait "$game"
status=$?
session_ended() { [ "$(session_left)" -eq 0 ]; }
poll session_ended || fail "$(session_left) processes of the program were left behind"
game=
kill -CONT "$xvfb"
[ "$status" -eq 1 ] || fail "ended with status $status, not 1: $(cat stderr.txt)"
grep -q "^host: interrupted, the run ends\$" stderr.txt || fail "did not say why it ended: $(cat stderr.txt)"
if [ -f logged.txt ]; then
  [ -s logged.txt ] || fail "the game had logged nothing"
  cmp -s -n "$(wc -c <logged.txt)" logged.txt errfile.txt || fail "the log lost what it held: $(cat errfile.txt)"
fi
exit 0
