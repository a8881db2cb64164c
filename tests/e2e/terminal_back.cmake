# vconfig in a terminal gives it back as it was, however it ends: in a
# copy of the data as it ships, terminal_back.sh runs it in a tmux pane
# and ends it by END (see there).
# cmake -DVCONFIG=<vconfig> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<terminal_back.sh> -DEND=<end> -P terminal_back.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(TMUX tmux REQUIRED)
e2e_shipped_folder(${WORK})
execute_process(COMMAND ${SH} ${SCRIPT} ${VCONFIG} ${WORK} ${END}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vconfig in a terminal, ended by ${END}: ${status}\n${out}${err}")
endif()
# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
