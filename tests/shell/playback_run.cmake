# A recording of the demo world's first level made headless from a key
# script, then played back headless twice on the virtual clock: both
# playbacks must end on the same picture. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DKEYS=<key script of the recording> -DIDLE=<key script of the playbacks>
# -DWPRPACK=<archive tool>, and -DWHOLE_LEVEL=1 for the level with its
# objects (else its rooms alone).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(WHOLE_LEVEL)
  # The level as it ships, its objects and creatures included.
  foreach(name main.wpr world0.wpr vurda.gam vurda.cfg)
    file(COPY ${DATA}/${name} DESTINATION ${WORK})
  endforeach()
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
    -P ${CMAKE_CURRENT_LIST_DIR}/rooms_only.cmake RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the level's rooms could not be packed")
  endif()
endif()

function(run_game label args env)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1
      VURDA_SCREENSHOT=${WORK}/${label}.png ${env} ${VURDA} ${args}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 300
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    set(log "")
    if(EXISTS ${WORK}/errfile.txt)
      file(READ ${WORK}/errfile.txt log)
    endif()
    message(FATAL_ERROR "${label}: vurda ended with ${status}\n${err}\n${log}")
  endif()
  file(SHA256 ${WORK}/${label}.png hash)
  set(${label}_hash ${hash} PARENT_SCOPE)
endfunction()

# The recording runs on the real clock, so that its key script's times
# are spent in frames; the playbacks take their frame times from it.
run_game(record "-Rdemo.rec;world0" "VURDA_KEYS=${KEYS}")
run_game(play1 "-Pdemo.rec;world0" "VURDA_VIRTUAL_CLOCK=1;VURDA_KEYS=${IDLE}")
run_game(play2 "-Pdemo.rec;world0" "VURDA_VIRTUAL_CLOCK=1;VURDA_KEYS=${IDLE}")
message(STATUS "play1 ${play1_hash}\nplay2 ${play2_hash}")
if(NOT play1_hash STREQUAL play2_hash)
  message(FATAL_ERROR "two playbacks of one recording ended on different pictures")
endif()
