#!/bin/sh
# window_boxes.sh PROGRAM FOLDER HOW END
# Runs the game PROGRAM (vurda or winvurda, with -S, in FOLDER) in a
# window on an X server of its own, without a terminal, and ends it HOW:
# "quit" (the game's QUIT from the pause menu, world0), "fatal" (a level
# that is not there) or "refused" (the folder's lock held, as another copy
# of the game holds it: the game does not start). PROGRAM may be vantu
# too: "fatal" is then an OS image that is too short, "refused" a folder
# with the images that VANTU_IMAGES names that it cannot write (as user
# 65534 when the test runs as root). winvurda must then show
# its message box (captioned "Zandaroth" after QUIT and when refused,
# "graceful_exit: " after the fatal error, with its text), vurda and vantu
# their fatal message or refusal on the text screen in their window; END
# ends the box or the screen: "Return" or "space" typed there, "click" on
# the box's OK button, "TERM" or "INT" sent to the program, or from
# another client "windowclose" (the box's window destroyed) or
# "windowkill" (its client killed): the program then says that the box
# was closed from outside; or "window-Return": another client's window
# put over the game's window behind the box, the focus switched to it and
# back, and taken away (the game's window must show again what it
# showed), then Return typed at the game's window, which has the focus
# (the box has none on a server without a window manager); or
# "held-Return": Enter, held down since it answered the question, repeats
# at the game's window (the server's auto-repeat) and is let go there,
# which answers nothing: the box stays until another client closes it; or
# "tapped-Return": Enter, down as it answers the question, let go 0.1 s
# after the box came up, before the server's auto-repeat starts, then
# typed once at the game's window, which must answer the box;
# "tapped-Return-norepeat" the same with the server's auto-repeat off;
# "tapped-Escape" the same with Esc, down since it opened the pause menu
# and held through the question (answered with y);
# "wm-tapped-Return-norepeat" the same under a window manager, where the
# box takes the focus and the keys go to it; "wm-held-Return": Enter held
# from the question under a window manager, the server's auto-repeat on,
# through the box's coming up and taking the focus, then let go (the box
# must stay), then typed once, which must answer the box;
# "wm-window-Return-norepeat": under a window manager, the server's
# auto-repeat off, Enter pressed at the game's window, the focus given to
# it while the box shows, and let go at the box, the focus given back:
# that press must answer the box.
# The box must be gone then. Exit status 0 when the program ended with
# the status of its end (0 after QUIT, 1 after the fatal error or the
# refusal) and wrote the box's text nowhere else
# (standard error keeps the fatal message the exit writes, and the
# refusal's line alone; vantu's standard output its first line).
set -u
program=$1 folder=$2 how=$3 end=$4
. "$(dirname "$0")/poll.sh"
. "$(dirname "$0")/window_run.sh"
cd "$folder" || exit 1
name=$(basename "$program")

fail() {
  echo "window_boxes ($name, $how, $end): $*" >&2
  # The folder of a refused vantu is the test's to remove.
  [ -w . ] || chmod u+w .
  exit 1
}

xvfb_start
case $end in
wm-held-*)
  xset q | grep -q 'auto repeat: *on' || fail "the server's auto-repeat is off" ;;
*-norepeat)
  xset r off
  xset q | grep -q 'auto repeat: *off' || fail "the server's auto-repeat stayed on" ;;
tapped-*)
  # A key's repeats start 5 s after its press: a key let go a moment
  # after the box came up is let go before them, however long the
  # looks for the menu, the question and the box took.
  xset r rate 5000 25
  xset q | grep -q 'auto repeat delay: *5000' || fail "the server's auto-repeat delay stayed" ;;
esac
case $end in
wm-*) wm_start ;;
esac

# The pixels of the box's area in colour C (00RRGGBB) or in light text
# ("text": red, green and blue all above 0xC0): "COUNT LEFT TOP RIGHT
# BOTTOM", the bounds on the screen.
box_pixels() {
  set -- $(box) "$1"
  screen_rows "$5" $(($5 + $3 - 1)) | awk -v x="$4" -v w="$2" -v y="$5" -v c="$6" '
    { for (i = x + 1; i <= x + w; i++) {
        p = $i
        hit = c == "text" ? substr(p, 3, 2) > "c0" && substr(p, 5, 2) > "c0" && substr(p, 7, 2) > "c0" : p == c
        if (!hit) continue
        n++
        col = i - 1; row = y + NR - 1
        if (n == 1 || col < l) l = col
        if (n == 1 || col > r) r = col
        if (n == 1 || row < t) t = row
        if (n == 1 || row > b) b = row
    } }
    END { print n + 0, l + 0, t + 0, r + 0, b + 0 }'
}

# The box has the focus (a window manager gave it).
box_focused() {
  shown=$(box | cut -d' ' -f1)
  [ -n "$shown" ] && [ "$(($(xdotool getwindowfocus)))" = "$((shown))" ]
}

# Another client's window put over the game's window behind the box, the
# focus switched to it and back, and taken away: the screen must show
# again what it showed. The pointer stays outside every window, where its
# picture stays the same.
cover_window() { xdotool search --name '^xmessage$' | head -n 1; }
uncover_behind_the_box() {
  xdotool mousemove --sync 1020 764
  before=$(screen_sum)
  covered() { [ -n "$(cover_window)" ] && [ "$(screen_sum)" != "$before" ]; }
  shown_again() { [ "$(screen_sum)" = "$before" ]; }
  xmessage -geometry 400x250+40+450 "a window over the game's" &
  cover=$!
  poll covered || fail "the other window did not show over the game's"
  xdotool windowfocus "$(cover_window)"
  xdotool windowfocus "$(xdotool search --class '^winvurda$' | head -n 1)"
  kill "$cover"
  wait "$cover" 2>/dev/null
  poll_running shown_again || fail "the game's window behind the box did not show its picture again"
}

# A command the script starts in the background ignores SIGINT; the
# program is started as from a desktop, where SIGINT ends it. $as: the
# user it runs as.
as=
start() {
  # shellcheck disable=SC2086
  setsid -w env --default-signal=INT $as "$program" "$@" </dev/null >stdout.txt 2>stderr.txt 9>&- &
  game=$!
}

rm -f errfile.txt
said='' out=''
if [ "$name" = vantu ]; then
  expected=1
  if [ "$how" = refused ]; then
    said="Cannot keep the game's files in the folder '$(pwd -P)': Permission denied"
    # shellcheck disable=SC2086
    cp $VANTU_IMAGES . || fail "cannot copy vantu's images"
    { : >stdout.txt && : >stderr.txt; } || fail "cannot make the output files"
    if [ "$(id -u)" -eq 0 ]; then
      as="setpriv --reuid=65534 --regid=65534 --clear-groups"
    else
      chmod a-w . || fail "cannot take the folder's write permission"
    fi
  else
    said="The OS image os.obj is too short."
    out=$(printf '\nVantu!  ATARI 8-bit Emulator.')
    : >os.obj
  fi
  start
elif [ "$how" = quit ]; then
  start -S world0
  expected=0 caption=Zandaroth
  poll_running shows_colour || fail "the game showed no level$(ended_first)"
  title=$([ "$name" = winvurda ] && echo Zandaroth || echo "$name")
  window=$(xdotool search --name "^$title\$" | head -n 1)
  [ -n "$window" ] || fail "no window named $title"
  case $end in
  *held-Return | *tapped-Return*) quit_from_menu "$window" keydown Return ;;
  tapped-Escape) quit_from_menu "$window" key y keydown ;;
  *) quit_from_menu "$window" ;;
  esac
elif [ "$how" = refused ]; then
  # The lock another copy holds, held here (descriptor 9) until the end.
  exec 9>vurda.lck
  flock -n 9 || fail "cannot hold the folder's lock"
  start -S world0
  expected=1 caption=Zandaroth
  said="Another copy of the game is running in the folder '$(pwd -P)': two copies there would lose each other's players, so this one does not start."
else
  start -S nosuchlevel
  expected=1 caption="graceful_exit: "
fi

if [ "$name" = winvurda ]; then
  poll_running box_shown || fail "no box captioned '$caption' showed$(ended_first)"
  # The text shows: more light pixels than the OK button's word alone
  # makes. The box's window has its name before it is mapped and drawn,
  # and a busy machine may hold the box's process between the two: the
  # text and the button may come a while after the name.
  box_text() { box_pixels text | cut -d' ' -f1; }
  box_text_shown() { [ "$(box_text)" -gt 300 ]; }
  poll_running box_text_shown || fail "the box shows no text ($(box_text) light pixels)$(ended_first)"
  case $end in
  click)
    # OK: the middle of the button's frame.
    set -- $(box_pixels 008c8781)
    [ "$1" -gt 0 ] || fail "the box shows no button"
    xdotool mousemove $((($2 + $4) / 2)) $((($3 + $5) / 2)) click 1 ;;
  Return | space) xdotool key --window "$(box | cut -d' ' -f1)" "$end" ;;
  window-Return)
    uncover_behind_the_box
    xdotool key Return ;;
  windowclose | windowkill) xdotool "$end" "$(box | cut -d' ' -f1)" ;;
  held-Return)
    # Enter has repeated meanwhile (the server's auto-repeat): let go.
    xdotool keyup --window "$window" Return
    # The picture shown again behind the box: the program has read the
    # keys, which came before the window was uncovered.
    uncover_behind_the_box
    box_shown || fail "Enter held since before the box took it down"
    xdotool windowclose "$(box | cut -d' ' -f1)" ;;
  tapped-*)
    # Let go a moment after the box came up, as a key pressed once is, then
    # typed once more at the game's window.
    key=${end#tapped-}
    key=${key%-norepeat}
    sleep 0.1
    xdotool keyup --window "$window" "$key"
    xdotool key --window "$window" "$key" ;;
  wm-tapped-*)
    # The keys go where the focus is: to the box, once it has it.
    poll_running box_focused || fail "the box did not take the focus$(ended_first)"
    sleep 0.1
    xdotool keyup Return
    xdotool key Return ;;
  wm-window-Return-norepeat)
    # SDL lets go of the key as its window loses the focus, and the
    # release goes to the box, which saw no press: the server's keys held
    # tell the program.
    poll_running box_focused || fail "the box did not take the focus$(ended_first)"
    shown=$(box | cut -d' ' -f1)
    xdotool windowfocus --sync "$window"
    xdotool keydown Return
    xdotool windowfocus --sync "$shown"
    xdotool keyup Return ;;
  wm-held-Return)
    poll_running box_focused || fail "the box did not take the focus$(ended_first)"
    # Held on past the server's auto-repeat delay (660 ms from the press,
    # then 25 repeats a second): a box that took a repeat for a press
    # would be gone. The time only gives the repeats their chance; the
    # box stays however long it is.
    sleep 1
    box_shown || fail "Enter held since before the box took it down"
    xdotool keyup Return
    box_shown || fail "Enter held since before the box and let go took it down"
    xdotool key Return ;;
  *) kill -"$end" "$game" ;;
  esac
  poll stopped || fail "the program did not end after the box's $end"
  # A box whose process was killed goes once the server has read the end
  # of its connection.
  poll box_gone || fail "the box stayed after the program ended"
else
  poll_running shows_text || fail "the fatal message did not show in the window$(ended_first)"
  # Not yet ended: the message waits for the user.
  running || fail "the program ended without waiting"
  window=$(xdotool search --name "^$name\$" | head -n 1)
  if [ "$end" = TERM ] || [ "$end" = INT ]; then
    kill -"$end" "$game"
    poll stopped || fail "the program did not end after $end"
  else
    # A key typed before the message waits for one is dropped: typed
    # again at each look until the program has ended.
    ended_by_key() { stopped || { xdotool key --window "$window" "$end" && false; }; }
    poll ended_by_key || fail "the message did not end at $end"
  fi
fi
wait "$game"
status=$?
game=
[ -w . ] || chmod u+w . || fail "cannot give the folder its write permission back"
[ "$status" -eq "$expected" ] || fail "ended with status $status, not $expected"
[ "$(cat stdout.txt)" = "$out" ] || fail "wrote on standard output: $(cat stdout.txt)"
grep -q '^\[' stderr.txt && fail "the box went to standard error too: $(cat stderr.txt)"
case $end in
windowclose | windowkill | held-Return)
  grep -qx "host: the message box was closed from outside" stderr.txt ||
    fail "did not say that the box was closed: $(cat stderr.txt)" ;;
esac
grep -q "X Error\|cannot be shown" stderr.txt && fail "wrote Xlib's or SDL's report: $(cat stderr.txt)"
if [ -n "$said" ]; then
  [ "$(cat stderr.txt)" = "$said" ] || fail "said on standard error: $(cat stderr.txt)"
fi
exit 0
