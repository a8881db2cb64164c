# The games' end messages in a window, started without a terminal as a
# desktop starts them: winvurda's message boxes (the exit text after QUIT,
# the fatal error's box) and vurda's fatal message on its text screen,
# each ended by the user or by a signal (window_boxes.sh drives one run on
# an X server of its own).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_boxes.sh> -P window_boxes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XWININFO xwininfo REQUIRED)
# program|how it ends|what ends its box or message
set(cases
  "winvurda|quit|Return"
  "winvurda|quit|INT"
  "winvurda|fatal|click"
  "winvurda|fatal|TERM"
  "vurda|fatal|space"
  "vurda|fatal|TERM")
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 how)
  list(GET fields 2 end)
  e2e_program(program ${name})
  if(program STREQUAL "")
    continue()
  endif()
  set(folder ${WORK}/${name}_${how}_${end})
  e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
  execute_process(COMMAND ${SH} ${SCRIPT} ${program} ${folder} ${how} ${end}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} in a window, ended by ${how}, its message ended by ${end}: "
      "${status}\n${out}${err}")
  endif()
endforeach()
# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
