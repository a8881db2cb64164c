# winvurda in a window beside another client pauses on every screen while
# the other client has the focus: in the pause menu and in the intro
# movie, each of which waits inside one game step (window_pause.sh drives
# one run on an X server of its own: the title, the picture standing
# still and moving on, a signal's end).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_pause.sh> -P window_pause.cmake
include(${CMAKE_CURRENT_LIST_DIR}/window_cases.cmake)
find_program(XMESSAGE xmessage REQUIRED)
# program|the screen paused|the signal that ends it
window_cases_run("the screen paused, the signal that ended it"
  "winvurda|menu|TERM"
  "winvurda|movie|INT")
