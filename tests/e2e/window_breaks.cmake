# The games in a window whose connection to the X server breaks (the
# game's window killed, the server ended) or whose window another client
# destroys, with a box up, in a level, in the pause menu, and the
# emulator running: each ends at once with status 1 and leaves no
# process, no window and a recording that plays back (window_breaks.sh
# drives one run on an X server of its own).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_breaks.sh> -P window_breaks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/window_cases.cmake)
# program|where the connection breaks|how
window_cases_run("where its X connection broke, how"
  "winvurda|fatal|windowkill"
  "winvurda|quit|server"
  "vurda|level|windowkill"
  "winvurda|menu|server"
  "vurda|level|windowclose"
  "winvurda|menu|windowclose"
  "vantu|run|windowclose")
