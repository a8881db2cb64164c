# vurda in a window, started without a terminal as a desktop starts it:
# after the game's QUIT its exit text shows in the window, and a key typed
# there, or SIGTERM, ends the game with status 0; nothing is written to a
# terminal (window_text.sh drives it on an X server of its own).
# cmake -DVURDA=<vurda> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_text.sh> -P window_text.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
foreach(end key TERM)
  set(folder ${WORK}/${end})
  e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
  execute_process(COMMAND ${SH} ${SCRIPT} ${VURDA} ${folder} ${end}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vurda in a window, its exit text ended by ${end}: ${status}\n${out}${err}")
  endif()
endforeach()
# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
