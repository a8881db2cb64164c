# The programs in a window where they cannot go on as usual: under a
# process limit, and on an 8-bit X server, they show their picture and a
# signal ends them as their quit does; stuck in a present (the X server stopped), also with a
# box up, a second signal, a second after the first, ends them at once
# with status 1 (window_limits.sh drives one run on an X server of its
# own).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_limits.sh> -P window_limits.cmake
include(${CMAKE_CURRENT_LIST_DIR}/window_cases.cmake)
find_program(PRLIMIT prlimit REQUIRED)
find_program(SETPRIV setpriv REQUIRED)
# program|where it runs|the signal sent
window_cases_run("where it ran, the signal"
  "vurda|limit|TERM"
  "vurda|limit|HUP"
  "winvurda|limit|INT"
  "vantu|limit|TERM"
  "vurda|stuck|TERM"
  "winvurda|stuck|INT"
  "winvurda|box|TERM"
  "vantu|stuck|TERM"
  "vurda|depth8|TERM"
  "winvurda|depth8|INT"
  "vantu|depth8|TERM")
