# A recording of the demo world's first level, made headless on the
# virtual clock from a key script, then played back twice: all three runs
# must end on the same picture. Run by ctest with -DVURDA=<program>
# -DDATA=<data directory> -DWORK=<scratch directory> -DKEYS=<key script>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name main.wpr world0.wpr vurda.gam vurda.cfg)
  file(COPY ${DATA}/${name} DESTINATION ${WORK})
endforeach()

function(run_game label args keys)
  set(env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1 VURDA_SCREENSHOT=${WORK}/${label}.png)
  if(keys)
    list(APPEND env VURDA_KEYS=${keys})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${VURDA} ${args}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 120
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    file(READ ${WORK}/errfile.txt log)
    message(FATAL_ERROR "${label}: vurda ended with ${status}\n${err}\n${log}")
  endif()
  file(SHA256 ${WORK}/${label}.png hash)
  set(${label}_hash ${hash} PARENT_SCOPE)
endfunction()

run_game(record "-Rdemo.rec;world0" ${KEYS})
run_game(play1 "-Pdemo.rec;world0" "")
run_game(play2 "-Pdemo.rec;world0" "")
message(STATUS "record ${record_hash}\nplay1  ${play1_hash}\nplay2  ${play2_hash}")
if(NOT play1_hash STREQUAL play2_hash)
  message(FATAL_ERROR "two playbacks of one recording ended on different pictures")
endif()
if(NOT play1_hash STREQUAL record_hash)
  message(FATAL_ERROR "the playback ended on another picture than the recording")
endif()
