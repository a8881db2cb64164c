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
cd "$folder" || exit 1

fail() {
  echo "window_text: $*" >&2
  exit 1
}

xvfb= game=
stop() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
trap stop EXIT
trap 'exit 1' INT TERM HUP

# The X server picks a free display and names it on descriptor 3; its
# screen is the file screen/Xvfb_screen0, in XWD format.
rm -rf screen display.txt
mkdir screen
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$folder/screen" -nolisten tcp 3>display.txt 2>xvfb.txt &
xvfb=$!
poll 30 grep -q '[0-9]' display.txt || fail "Xvfb did not start: $(cat xvfb.txt)"
DISPLAY=:$(tr -d '\n' <display.txt)
export DISPLAY

# A field of the screen file's header: the number at byte OFFSET.
screen_field() {
  echo $((0x$(od -An -tx1 -N4 -j"$1" screen/Xvfb_screen0 | tr -d ' \n')))
}
# Counts the pixels of the screen's rows FIRST to LAST (all rows when none
# are given): "GREY COLOUR GOLD" (grey: red, green and blue alike, black
# left out; gold: the menus' text, bright red and green over little blue).
screen_pixels() {
  header=$(screen_field 0) rows=$(screen_field 20) line=$(screen_field 48) colours=$(screen_field 76)
  first=${1:-0} last=${2:-$((rows - 1))}
  od -An -v -tx4 -j $((header + colours * 12 + first * line)) -N $(((last - first + 1) * line)) \
    screen/Xvfb_screen0 | awk '
    { for (i = 1; i <= NF; i++) {
        r = substr($i, 3, 2); g = substr($i, 5, 2); b = substr($i, 7, 2)
        if (r != g || g != b) colour++
        else if (r != "00") grey++
        if (r >= "c0" && g >= "a0" && b < "60") gold++
    } }
    END { print grey + 0, colour + 0, gold + 0 }'
}
# The game shows a picture in colour (its level).
shows_colour() { [ "$(screen_pixels | cut -d' ' -f2)" -gt 0 ]; }
# The pause menu's top line (RESUME GAME) and bottom line (QUIT), and the
# question's choices (YES/NO): rows of this 1024x768 screen.
top_line="205 285" quit_line="495 570" choices_line="385 445"
gold() { screen_pixels "$1" "$2" | cut -d' ' -f3; }
# The pause menu shows: text on its top line, and its QUIT line, not yet
# selected, drawn alike in two looks (the selected line pulses).
# quit_gold keeps what QUIT shows unselected.
menu_shown() {
  quit_gold=$(gold $quit_line)
  [ "$(gold $top_line)" -gt 0 ] && [ "$quit_gold" -gt 0 ] && [ "$(gold $quit_line)" -eq "$quit_gold" ]
}
quit_selected() { [ "$(gold $quit_line)" -ne "$quit_gold" ]; }
# The question replaced the menu: its top line is gone, the choices show.
question_shown() { [ "$(gold $top_line)" -eq 0 ] && [ "$(gold $choices_line)" -gt 0 ]; }
# The window shows a text screen with text on it: grey on black, and
# more grey than a cursor alone makes.
shows_text() {
  set -- $(screen_pixels)
  [ "$1" -gt 2000 ] && [ "$2" -eq 0 ]
}
# The game has not ended (an ended one stays a zombie until waited for).
running() {
  state=$(cut -d' ' -f3 "/proc/$game/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
stopped() { ! running; }
quitting() { ! running || grep -q "ExitProgram:" errfile.txt 2>/dev/null; }

rm -f errfile.txt
setsid -w "$program" -S world0 </dev/null >stdout.txt 2>stderr.txt &
game=$!
poll 120 shows_colour || fail "the game showed no level"
window=$(xdotool search --name '^vurda$' | head -n 1)
[ -n "$window" ] || fail "no window named vurda"

# QUIT from the pause menu, each key once the game shows it takes it: the
# level reads Esc; the menu, once shown, reads every key; the question
# reads its keys once shown.
xdotool key --window "$window" Escape
poll 60 menu_shown || fail "the pause menu did not show"
xdotool key --window "$window" Up
poll 60 quit_selected || fail "Up did not select QUIT"
xdotool key --window "$window" Return
poll 60 question_shown || fail "the question did not show"
xdotool key --window "$window" y
poll 60 quitting || fail "the game did not quit"

poll 120 shows_text || fail "the exit text did not show in the window"
if [ "$end" = TERM ]; then
  kill -TERM "$game"
else
  # A key typed before the text waits for one is dropped: type until the game ends.
  tries=0
  while running; do
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || fail "the exit text did not end after $tries keys"
    xdotool key --window "$window" space
    poll 1 stopped
  done
fi
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "vurda ended with status $status"
# Nothing goes outside the window: the terminal is left as it was.
[ ! -s stdout.txt ] && [ ! -s stderr.txt ] ||
  fail "vurda wrote outside its window: $(cat stdout.txt stderr.txt)"
exit 0
