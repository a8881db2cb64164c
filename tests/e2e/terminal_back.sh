#!/bin/sh
# terminal_back.sh PROGRAM FOLDER END
# Runs vconfig (PROGRAM, in FOLDER) in a terminal of its own, a 100x30
# pane of a tmux server of the script's own, after 40 numbered lines, and
# ends it by END: "esc" (Esc, which moves to Done, and Esc again), "done"
# (Esc, then Enter on Done), "ctrl-c" (typed), or a signal sent to it:
# "TERM", "HUP" (what a closed terminal sends), "ABRT" (a fatal end);
# or in a pane too small for its screen, 70x20: "small-esc" (Esc while it
# says so), "resize" (the pane grown to 100x30, shrunk to 80x24, grown to
# 80x25, the screen or the note following each size, then as "esc").
# Exit status 0 when the terminal then shows what it showed before, its
# scroll-back too, followed only by the lines vconfig wrote before its
# screen and the shell's line with its status; on its own screen, with
# the cursor shown and the terminal's modes (stty) as they were.
#
# Each key waits for what vconfig shows: the main menu's selected item,
# or the note that the pane is too small.
set -u
program=$1 folder=$2 end=$3
. "$(dirname "$0")/poll.sh"
cd "$folder" || exit 1

fail() {
  echo "terminal_back ($end): $*" >&2
  [ -f after.txt ] && { echo "--- the terminal after vconfig:"; cat after.txt; } >&2
  exit 1
}

# A server of the script's own; its socket in a temporary folder, whose
# path is short enough for a socket wherever FOLDER lies.
sockets=$(mktemp -d) || exit 1
pane() { tmux -S "$sockets/tmux" -f /dev/null "$@"; }
trap 'pane kill-server 2>/dev/null; rm -rf "$sockets"' EXIT
trap 'exit 1' INT TERM HUP

# The pane's whole text, scroll-back and screen, without its empty last
# rows; a line the pane wrapped is one line.
text() { pane capture-pane -p -J -S - | sed 's/ *$//' | awk '{ lines[NR] = $0 } NF { last = NR } END { for (i = 1; i <= last; i++) print lines[i] }'; }
shows() { pane capture-pane -p -e | grep -q "$1"; }
shows_text() { pane capture-pane -p | grep -qF "$1"; }
last_line_is() { [ "$(text | tail -n 1)" = "$1" ]; }

# vconfig runs with VURDA_HEADLESS=0 and no display: its screen is the
# terminal's. The run's own lines, before its screen: the key script it
# does not use.
cat >run <<RUN
#!/bin/sh
echo \$\$ >pid
stty -g >stty.before
ulimit -c 0
VURDA_HEADLESS=0 VURDA_KEYS=keys.txt exec "$program"
RUN
chmod +x run
rm -f pid stty.before stty.after before.txt after.txt
: >keys.txt
note="host: the text screen is drawn in the terminal, so VURDA_KEYS is not used (VURDA_HEADLESS=1 uses it)"

case $end in
  small-esc | resize) width=70 height=20 ;;
  *) width=100 height=30 ;;
esac
pane new-session -d -x $width -y $height "env -u DISPLAY -u WAYLAND_DISPLAY PS1='$ ' sh" || fail "tmux did not start"
poll last_line_is '$' || fail "no shell prompt"
pane send-keys 'i=1; while [ $i -le 40 ]; do echo "line $i"; i=$((i + 1)); done' Enter
poll last_line_is '$' || fail "the numbered lines were not printed"
command='./run; echo "ended $?"; stty -g >stty.after'
pane send-keys -l "$command"
poll last_line_is "\$ $command" || fail "the command was not typed"
text >before.txt
pane send-keys Enter

# The main menu with its first item selected (blue on white), then the
# end; Esc moves the selection to Done.
selected() { shows "$(printf '\033\\[34m\033\\[47m') $1"; }
too_small() { shows_text "vconfig needs a terminal of at least 80 x 25; this one is $1 x $2"; }
# The pane resized to COLUMNS x ROWS, then what vconfig shows in it.
resize_to() {
  pane resize-window -x "$1" -y "$2" || fail "the pane was not resized to $1 x $2"
  if [ "$1" -ge 80 ] && [ "$2" -ge 25 ]; then
    poll selected "Video Configuration" || fail "vconfig's main menu did not show at $1 x $2"
    ! shows_text "needs a terminal" || fail "the note stayed under the main menu at $1 x $2"
  else
    poll too_small "$1" "$2" || fail "vconfig did not say that $1 x $2 is too small"
  fi
}
case $end in
  small-esc | resize)
    poll too_small 70 20 || fail "vconfig did not say that the pane is too small"
    ! selected "Video Configuration" || fail "the main menu was drawn in a pane too small for it"
    ;;
  *) poll selected "Video Configuration" || fail "vconfig's main menu did not show" ;;
esac
case $end in
  resize)
    resize_to 100 30
    resize_to 80 24
    resize_to 80 25
    pane send-keys Escape
    poll selected Done || fail "Esc did not move to Done"
    pane send-keys Escape
    ;;
  small-esc) pane send-keys Escape ;;
  esc | done)
    pane send-keys Escape
    poll selected Done || fail "Esc did not move to Done"
    if [ "$end" = esc ]; then pane send-keys Escape; else pane send-keys Enter; fi
    ;;
  ctrl-c) pane send-keys C-c ;;
  *) kill "-$end" "$(cat pid)" ;;
esac
poll test -f stty.after || fail "vconfig did not end"
# The shell's prompt; without it the comparison below shows what is there.
poll last_line_is '$'

text >after.txt
# The status (3 after Done), and what the shell (dash, Debian's sh) says
# of a program that a signal ended.
case $end in
  done) ending="ended 3" ;;
  ABRT) ending="Aborted
ended 134" ;;
  *) ending="ended 0" ;;
esac
{ cat before.txt; echo "$note"; echo "$ending"; echo '$'; } >expected.txt
# A pane grown while its own screen was put aside pads that screen with
# empty rows (tmux does): they are not vconfig's.
if [ "$end" = resize ]; then
  grep -v '^$' expected.txt >expected.rows && mv expected.rows expected.txt
  grep -v '^$' after.txt >after.rows && mv after.rows after.txt
fi
cmp -s expected.txt after.txt ||
  fail "the terminal does not show what it showed before:
$(diff expected.txt after.txt)"
[ "$(pane display-message -p '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
  fail "not the terminal's own screen with its cursor shown: $(pane display-message -p '#{alternate_on} #{cursor_flag}')"
cmp -s stty.before stty.after || fail "the terminal's modes changed: $(cat stty.before) $(cat stty.after)"
exit 0
