# The games' end messages in a window, started without a terminal as a
# desktop starts them: winvurda's message boxes (the exit text after QUIT,
# the fatal error's box, the refusal beside another copy), vurda's
# fatal message and its refusal on its text screen, and vantu's (a
# damaged image, a folder it cannot write),
# each ended by the user, by a signal or from another client, and
# winvurda's box kept up while Enter, held since before it, repeats and
# is let go, and answered by one press after Enter or Esc, down as it
# came up, was let go, also without the server's auto-repeat and under a
# window manager, there also with Enter held on while the server repeats
# it, or pressed at the game's window and let go at the box
# (window_boxes.sh drives one run on an X server of its own).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_boxes.sh> -P window_boxes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/window_cases.cmake)
find_program(XMESSAGE xmessage REQUIRED)
find_program(XSET xset REQUIRED)
find_program(XPROP xprop REQUIRED)
find_program(OPENBOX openbox REQUIRED)
# program|how it ends|what ends its box or message
window_cases_run("how it ended, what ended its message"
  "winvurda|quit|Return"
  "winvurda|quit|window-Return"
  "winvurda|quit|INT"
  "winvurda|fatal|click"
  "winvurda|fatal|TERM"
  "winvurda|fatal|windowclose"
  "winvurda|quit|windowkill"
  "winvurda|quit|held-Return"
  "winvurda|quit|tapped-Return"
  "winvurda|quit|tapped-Return-norepeat"
  "winvurda|quit|tapped-Escape"
  "winvurda|quit|wm-tapped-Return-norepeat"
  "winvurda|quit|wm-held-Return"
  "winvurda|quit|wm-window-Return-norepeat"
  "winvurda|refused|Return"
  "vurda|fatal|space"
  "vurda|fatal|TERM"
  "vurda|refused|space"
  "vantu|fatal|space"
  "vantu|refused|TERM")
