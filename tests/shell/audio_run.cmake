# vurda run headless from a key script with its sound written to a WAV
# file: the first room's music must be heard. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DKEYS=<key script> -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wav_heard.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
  -P ${CMAKE_CURRENT_LIST_DIR}/rooms_only.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the level's rooms could not be packed")
endif()
# The sound drivers' settings and images.
shipped_data_copy(${WORK} DIG.INI MDI.INI HOSTWAVE.DIG HOSTSYN.MDI)

set(wav ${WORK}/level.wav)
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${KEYS} TIMEOUT 120 ENV VURDA_AUDIO_WAV=${wav}
  ARGS world0)

# The room's music starts 2.5 s after the level's first frame; the key
# script leaves 6 s after it. The rooms have no objects, so the music is
# all there is to hear.
wav_second_heard(${wav} 3 "the fourth second of the level")

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
