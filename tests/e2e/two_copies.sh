#!/bin/sh
# two_copies.sh FOLDER FIRST SECOND
# Two copies of the game that write in the one folder FOLDER, each started
# in the current folder (headless, as the environment sets it) with
# `-S world0`. FIRST plays the level (its key script's mark says so);
# SECOND, then FIRST again, must be refused at their start, with status 1
# and the one line that names FOLDER, while FIRST plays on. FIRST is then
# killed (SIGKILL, which leaves its lock file behind): SECOND must start
# and play the level, FIRST be refused beside it, and SECOND end at
# SIGTERM as its quit does (status 0) with its log whole. A refused copy's
# key script would quit at once, so an old program that is not refused
# fails fast. Exit status 0 when all of this held.
set -u
folder=$1 first=$2 second=$3
. "$(dirname "$0")/poll.sh"
holder=

fail() {
  echo "two_copies: $*" >&2
  [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
  exit 1
}

printf 'wait level\n0 mark held\n600000 up F12\n' >hold.txt
cp "$(dirname "$0")/level_quit_keys.txt" quit.txt
refusal="Another copy of the game is running in the folder '$folder': two copies there would lose each other's players, so this one does not start."

running() {
  state=$(cut -d' ' -f3 "/proc/$holder/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
held_or_ended() { grep -q "headless host: mark held" held.txt || ! running; }

# hold PROGRAM: starts it; returns once it plays the level.
hold() {
  rm -f held.txt "$folder/errfile.txt"
  VURDA_KEYS=hold.txt "$1" -S world0 </dev/null >/dev/null 2>held.txt &
  holder=$! holder_name=$(basename "$1")
  poll held_or_ended && running || fail "$holder_name did not start its level: $(cat held.txt)"
}

# refused PROGRAM: started beside the holder, it must be refused.
refused() {
  name=$(basename "$1")
  VURDA_KEYS=quit.txt "$1" -S world0 </dev/null >refused_out.txt 2>refused_err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "$name beside $holder_name ended with $status, not 1: $(cat refused_err.txt)"
  [ "$(cat refused_err.txt)" = "$refusal" ] || fail "$name beside $holder_name said: $(cat refused_err.txt)"
  [ ! -s refused_out.txt ] || fail "$name beside $holder_name wrote: $(cat refused_out.txt)"
  running || fail "$holder_name ended when $name was refused: $(cat held.txt)"
}

hold "$first"
refused "$second"
refused "$first"
kill -KILL "$holder"
wait "$holder"
hold "$second"
refused "$first"
kill -TERM "$holder"
wait "$holder"
status=$?
holder=
[ "$status" -eq 0 ] || fail "$holder_name ended with $status at SIGTERM, not 0: $(cat held.txt)"
grep -q "START LEVEL TEXT: world0" "$folder/errfile.txt" ||
  fail "$holder_name's log lost its start: $(cat "$folder/errfile.txt")"
exit 0
