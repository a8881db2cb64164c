# The games in a window, waiting at ENTER YOUR NAME, show their picture
# again when another window over theirs is taken away, with the focus
# back on them or still away (window_uncovered.sh drives one run on an X
# server of its own, in a copy of the data as it ships).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_uncovered.sh> -P window_uncovered.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XMESSAGE xmessage REQUIRED)
foreach(name vurda winvurda)
  e2e_program(program ${name})
  if(program STREQUAL "")
    continue()
  endif()
  set(folder ${WORK}/${name})
  e2e_shipped_folder(${folder})
  execute_process(COMMAND ${SH} ${SCRIPT} ${program} ${folder}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} in a window, its name prompt uncovered: ${status}\n${out}${err}")
  endif()
endforeach()
# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
