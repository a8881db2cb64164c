# The game with two worlds run headless from a key script (on the real
# clock: a level's frames take their time from it): the player shell on
# the title screen with a listed player whose file is made, world 0 with
# the view shrunk twice (kept in the player's file), the pause menu's QUIT
# back into the shell and its QUIT. Run by ctest with -DVURDA=<program>
# -DDATA=<data directory> -DWORK=<scratch directory> -DKEYS=<key script>
# -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
  -P ${CMAKE_CURRENT_LIST_DIR}/rooms_only.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the level's rooms could not be packed")
endif()
file(WRITE ${WORK}/vurda.gam "world0 HALLS\r\nworld0 HALLS\r\n")
file(WRITE ${WORK}/player.lst "TESTER*\n")

vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/shell.png KEYS ${KEYS})
file(READ ${WORK}/player.lst list)
if(NOT list STREQUAL "TESTER*\n")
  message(FATAL_ERROR "player.lst holds '${list}'\n${log}")
endif()
file(SIZE ${WORK}/TESTER__.plr size)
if(NOT size EQUAL 1934)
  message(FATAL_ERROR "TESTER__.plr has ${size} bytes\n${log}")
endif()
# The two steps of the view are kept in the player's file.
file(READ ${WORK}/TESTER__.plr view_steps OFFSET 1680 LIMIT 4 HEX)
if(NOT view_steps STREQUAL "feffffff")
  message(FATAL_ERROR "TESTER__.plr keeps the view steps as ${view_steps}, not -2\n${log}")
endif()
foreach(line "START LEVEL TEXT: world0" "shutdown_exit:  (1)")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${line}'\n${log}")
  endif()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
