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
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
foreach(run play demo)
  set(work ${WORK}/${run})
  e2e_game_folder(${work} "world0 HALLS\r\nworld0 HALLS\r\n" world0.wpr world0.rec)
  file(WRITE ${work}/player.lst "TESTER*\n")
  set(args -S)
  if(run STREQUAL play)
    set(args -Pworld0.rec -S)
  endif()
  string(TOUPPER ${run} upper)
  e2e_run_vurda(${work} ${KEYS_${upper}} ${args})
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

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
