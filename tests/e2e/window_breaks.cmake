# The games in a window whose connection to the X server breaks (the
# game's window killed, the server ended) with a box up, in a level and
# in the pause menu: each ends at once with status 1 and leaves no
# process, no window and a recording that plays back (window_breaks.sh
# drives one run on an X server of its own).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_breaks.sh> -P window_breaks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XWININFO xwininfo REQUIRED)
# program|where the connection breaks|how
set(cases
  "winvurda|fatal|windowkill"
  "winvurda|quit|server"
  "vurda|level|windowkill"
  "winvurda|menu|server")
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 where)
  list(GET fields 2 break)
  e2e_program(program ${name})
  if(program STREQUAL "")
    continue()
  endif()
  set(folder ${WORK}/${name}_${where}_${break})
  e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
  execute_process(COMMAND ${SH} ${SCRIPT} ${program} ${folder} ${where} ${break}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} in a window, its X connection broken (${break}) ${where}: "
      "${status}\n${out}${err}")
  endif()
endforeach()
# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
