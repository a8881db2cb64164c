# The game with two worlds run headless on the virtual clock from key
# scripts, through the player shell. Run by ctest with -DVURDA=<program>
# -DDATA=<data directory> -DWORK=<scratch directory> -DKEYS_PLAY=<key
# script> -DKEYS_DEMO=<key script>.
#
# play: the recording world0.rec named on the command line plays world 0
# to its end, then world 1 (the same level again); the tallies keep the new
# best time and open both worlds in the player's file; the shell comes back
# and its QUIT ends the game.
# demo: START DEMO plays world0.rec to the level's end and comes back to
# the shell; the player's file keeps no record of it.
foreach(run play demo)
  set(work ${WORK}/${run})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  foreach(name main.wpr world0.wpr world0.rec)
    file(COPY ${DATA}/${name} DESTINATION ${work})
  endforeach()
  # The movies: the intro, the level's start and end, the final one.
  file(GLOB movies ${DATA}/*.FLC)
  file(COPY ${movies} DESTINATION ${work})
  file(WRITE ${work}/vurda.gam "world0 HALLS\r\nworld0 HALLS\r\n")
  file(WRITE ${work}/vurda.cfg "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n")
  file(WRITE ${work}/player.lst "TESTER*\n")
  set(args -S)
  if(run STREQUAL play)
    set(args -Pworld0.rec -S)
  endif()
  string(TOUPPER ${run} upper)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1
      VURDA_KEYS=${KEYS_${upper}} VURDA_SCREENSHOT=${work}/last.png ${VURDA} ${args}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status TIMEOUT 100
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "")
  if(EXISTS ${work}/errfile.txt)
    file(READ ${work}/errfile.txt log)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: vurda ended with ${status}\n${err}\n${log}")
  endif()
  string(REGEX MATCHALL "START LEVEL TEXT: world0" starts "${log}")
  list(LENGTH starts count)
  string(FIND "${log}" "shutdown_exit:  (1)" quit)
  # The player file: worlds reached (offset 0), world 0's best time (56).
  file(READ ${work}/TESTER__.plr reached OFFSET 0 LIMIT 4 HEX)
  file(READ ${work}/TESTER__.plr best_time OFFSET 56 LIMIT 4 HEX)
  message(STATUS "${run}: ${count} level starts, worlds reached ${reached}, best time ${best_time}")
  if(quit EQUAL -1)
    message(FATAL_ERROR "${run}: the shell's QUIT did not end the game\n${log}")
  endif()
  # The exit's dump names the camera's room: the vault, where the level ends.
  string(FIND "${log}" "VAULT N:" vault)
  if(vault EQUAL -1)
    message(FATAL_ERROR "${run}: the recording did not reach the vault\n${log}")
  endif()
  if(run STREQUAL play)
    if(NOT count EQUAL 2 OR NOT reached STREQUAL "02000000" OR best_time STREQUAL "00000000")
      message(FATAL_ERROR "play: expected two level starts, two worlds reached and a best time\n${log}")
    endif()
  else()
    if(NOT count EQUAL 1 OR NOT reached STREQUAL "00000000" OR NOT best_time STREQUAL "00000000")
      message(FATAL_ERROR "demo: expected one level start and no record\n${log}")
    endif()
  endif()
endforeach()
