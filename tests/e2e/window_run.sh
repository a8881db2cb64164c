# window_run.sh: what the window scripts share: an X server of the test's
# own, what its screen shows, the game's pause menu, a message box and
# whether the program still runs. Read with `. window_run.sh` after
# poll.sh, in the run's folder, with a fail function defined.
#
# xvfb_start [DEPTH]: starts Xvfb on a display it picks free and names on
# descriptor 3, its 1024x768 screen of DEPTH bits a pixel (24 when none
# is given) in the file screen/Xvfb_screen0 (XWD format), a server that
# keeps running between its clients; exports DISPLAY and leaves the
# server's id in $xvfb. When the script ends, the server and the program
# whose id the caller left in $game are ended.
xvfb= game= wm=
window_run_stop() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  [ -n "${other_client:-}" ] && kill "$other_client" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
xvfb_start() {
  trap window_run_stop EXIT
  trap 'exit 1' INT TERM HUP
  rm -rf screen display.txt
  mkdir screen
  # -noreset: the server keeps running when its last client leaves (the
  # readiness poll below is one); one that reset then would turn away a
  # program that connects meanwhile, and SDL would start it headless.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x"${1:-24}" -fbdir "$PWD/screen" -nolisten tcp 3>display.txt 2>xvfb.txt &
  xvfb=$!
  poll grep -q '[0-9]' display.txt || fail "Xvfb did not start: $(cat xvfb.txt)"
  DISPLAY=:$(tr -d '\n' <display.txt)
  export DISPLAY
  # The number is out before the server takes clients: a program started
  # at once could find no display.
  poll x_server_answers || fail "Xvfb on $DISPLAY did not answer: $(cat xvfb.txt)"
  # The screen file's layout, which stays while the server runs: where
  # its pixels start (after the header and the colour table), its rows
  # and the bytes of a row.
  screen_start=$(($(screen_field 0) + $(screen_field 76) * 12))
  screen_height=$(screen_field 20) screen_line=$(screen_field 48)
}
x_server_answers() { xwininfo -root >/dev/null 2>&1; }

# wm_start: a window manager (openbox) on the test's server, its id in
# $wm, once it manages the screen: it names its check window on the root
# window. It ends with the script.
wm_start() {
  openbox --sm-disable >wm.txt 2>&1 &
  wm=$!
  poll wm_manages || fail "the window manager did not start: $(cat wm.txt)"
}
wm_manages() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A field of the screen file's header: the number at byte OFFSET.
screen_field() {
  echo $((0x$(od -An -tx1 -N4 -j"$1" screen/Xvfb_screen0 | tr -d ' \n')))
}
# The screen's pixels of rows FIRST to LAST (all rows when none are
# given), one line of hexadecimal 00RRGGBB words per row; "-" as the
# first argument leaves out each row that repeats the one before (od
# writes a line "*" in its place), for the looks that count no pixels.
screen_rows() {
  all=-v
  [ "${1:-}" = - ] && all= && shift
  first=${1:-0} last=${2:-$((screen_height - 1))}
  od -An $all -w"$screen_line" -tx4 -j $((screen_start + first * screen_line)) \
    -N $(((last - first + 1) * screen_line)) screen/Xvfb_screen0
}
# A sum of the screen's rows FIRST to LAST (all rows when none are given):
# equal sums, equal pictures.
screen_sum() {
  first=${1:-0} last=${2:-$((screen_height - 1))}
  tail -c +$((screen_start + first * screen_line + 1)) screen/Xvfb_screen0 |
    head -c $(((last - first + 1) * screen_line)) | md5sum
}
# The rectangle LEFT TOP RIGHT BOTTOM of an 8-bit screen (a byte a pixel)
# holds more than one pixel value.
screen_varies() {
  od -An -w"$screen_line" -tu1 -j $((screen_start + $2 * screen_line)) -N $((($4 - $2 + 1) * screen_line)) \
    screen/Xvfb_screen0 | awk -v left="$1" -v right="$3" '
    $1 == "*" { next }
    { for (i = left + 1; i <= right + 1; i++) {
        if (NR == 1 && i == left + 1) seen = $i
        else if ($i != seen) { varied = 1; exit }
    } }
    END { exit !varied }'
}
# Counts the pixels of the screen's rows FIRST to LAST (all rows when none
# are given): "GREY COLOUR GOLD" (grey: red, green and blue alike, black
# left out; gold: the menus' text, bright red and green over little blue).
screen_pixels() {
  screen_rows "$@" | awk '
    { for (i = 1; i <= NF; i++) {
        r = substr($i, 3, 2); g = substr($i, 5, 2); b = substr($i, 7, 2)
        if (r != g || g != b) colour++
        else if (r != "00") grey++
        if (r >= "c0" && g >= "a0" && b < "60") gold++
    } }
    END { print grey + 0, colour + 0, gold + 0 }'
}
# The game shows a picture in colour (its level): the look ends at the
# first pixel whose red, green and blue differ.
shows_colour() {
  screen_rows - | awk '
    { for (i = 1; i <= NF; i++)
        if (substr($i, 3, 2) != substr($i, 5, 2) || substr($i, 5, 2) != substr($i, 7, 2)) { found = 1; exit }
    }
    END { exit !found }'
}
# The window shows a text screen with text on it: grey on black, and
# more grey than a cursor alone makes (the look ends at the first pixel
# in colour).
shows_text() {
  screen_rows | awk '
    { for (i = 1; i <= NF; i++) {
        r = substr($i, 3, 2); g = substr($i, 5, 2); b = substr($i, 7, 2)
        if (r != g || g != b) { coloured = 1; exit }
        if (r != "00") grey++
    } }
    END { exit coloured || grey <= 2000 }'
}

# The pause menu's top line (RESUME GAME) and bottom line (QUIT), and the
# question's choices (YES/NO): rows of the screen with the game's window.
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
# The pause menu opened in WINDOW: Esc typed once the level reads keys
# (or what the xdotool command given after WINDOW does with it: "keydown",
# Esc held).
# Its log's "START LEVEL TEXT" line comes after the level's start has
# dropped the keys typed before it, and before its first frame reads the
# keyboard.
level_started() { grep -q '^START LEVEL TEXT: ' errfile.txt 2>/dev/null; }
open_pause_menu() {
  poll_running level_started || fail "the level did not start$(ended_first)"
  xdotool "${2:-key}" --window "$1" Escape
  poll_running menu_shown || fail "the pause menu did not show$(ended_first)"
}
# QUIT from the pause menu in WINDOW, as a player does it, each key once
# the game shows it takes it: the menu, once shown, reads every key; the
# question reads its keys once shown, and is answered with y, or with
# what the xdotool command and key given after WINDOW type ("keydown
# Return": Enter on YES, held); a fourth argument is the xdotool command
# that opens the menu ("keydown": Esc held from there on). The caller then
# waits for the quit.
quit_from_menu() {
  open_pause_menu "$1" "${4:-key}"
  xdotool key --window "$1" Up
  poll quit_selected || fail "Up did not select QUIT"
  xdotool key --window "$1" Return
  poll question_shown || fail "the question did not show"
  xdotool "${2:-key}" --window "$1" "${3:-y}"
}

# other_client_start: another client beside the program, an xmessage
# window at the screen's lower right; its window's id in $other. The
# client ends with the script.
other_client=
other_client_start() {
  xmessage -geometry +700+600 "another client" &
  other_client=$!
  poll other_window || fail "the other client showed no window"
  other=$(other_window)
}
other_window() { xdotool search --name '^xmessage$' | head -n 1; }

# The message box captioned $caption: "ID WIDTH HEIGHT X Y" of the
# client window of that name that has no class (the game's window has
# one), at the top or in a window manager's frame, X and Y on the screen;
# nothing while there is none.
box() {
  xwininfo -root -tree | awk -v name="\"$caption\": ()" 'index($0, name) {
    for (i = 1; i <= NF; i++)
      if ($i ~ /^[0-9]+x[0-9]+[+-]/) {
        split($i, size, "x")
        split($NF, at, "+")
        print $1, size[1] + 0, size[2] + 0, at[2], at[3]
        exit
      }
  }'
}
box_shown() { [ -n "$(box)" ]; }
box_gone() { [ -z "$(box)" ]; }

# The program $game has not ended (an ended one stays a zombie until
# waited for).
running() {
  state=$(cut -d' ' -f3 "/proc/$game/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
stopped() { ! running; }
# poll_running COMMAND...: polls COMMAND as poll does, while the program
# runs: status 1 when the wait passed or the program ended first
# (ended_first then says so, with what it wrote on standard error, for
# the failure's line). A busy machine only makes the wait longer. The
# look that ends the wait decides: a picture that showed for a moment
# may be gone by a second look.
poll_running() { poll shows_or_ended "$@" && [ "$poll_shown" = yes ]; }
shows_or_ended() {
  poll_shown=no
  if "$@"; then poll_shown=yes; else stopped; fi
}
ended_first() { stopped && echo " (the program ended first: $(cat stderr.txt))"; }
