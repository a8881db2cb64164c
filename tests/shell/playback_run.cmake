# A recording of the demo world's first level made headless from a key
# script, then played back headless twice on the virtual clock: both
# playbacks must end on the same picture. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DKEYS=<key script of the recording> -DIDLE=<key script of the playbacks>
# -DWPRPACK=<archive tool>, and -DWHOLE_LEVEL=1 for the level with its
# objects (else its rooms alone).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(WHOLE_LEVEL)
  # The level as it ships, its objects and creatures included.
  shipped_data_copy(${WORK} main.wpr world0.wpr vurda.gam vurda.cfg)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
    -P ${CMAKE_CURRENT_LIST_DIR}/rooms_only.cmake RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the level's rooms could not be packed")
  endif()
endif()

function(run_game label)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/${label}.png LABEL ${label}
    ${ARGN})
  file(SHA256 ${WORK}/${label}.png hash)
  set(${label}_hash ${hash} PARENT_SCOPE)
endfunction()

# The recording runs on the real clock, so that its key script's times
# are spent in frames; the playbacks take their frame times from it.
run_game(record KEYS ${KEYS} ARGS -Rdemo.rec world0)
run_game(play1 VIRTUAL_CLOCK KEYS ${IDLE} ARGS -Pdemo.rec world0)
run_game(play2 VIRTUAL_CLOCK KEYS ${IDLE} ARGS -Pdemo.rec world0)
message(STATUS "play1 ${play1_hash}\nplay2 ${play2_hash}")
if(NOT play1_hash STREQUAL play2_hash)
  message(FATAL_ERROR "two playbacks of one recording ended on different pictures")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
