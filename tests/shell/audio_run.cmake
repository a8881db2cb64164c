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
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${KEYS} ENV VURDA_AUDIO_WAV=${wav}
  ARGS world0)

# The room's music starts 2.5 s after the level's first frame; the key
# script leaves 6 s after it. The rooms have no objects, so the music is
# all there is to hear. The seconds count from the level's first frame,
# which the key script's mark places in the file (the sound starts
# earlier, while the level loads, by as long as that takes).
if(NOT err MATCHES "headless host: mark level at sound frame ([0-9]+)")
  message(FATAL_ERROR "the run did not say where the level starts in the sound file\n${err}")
endif()
math(EXPR from "${CMAKE_MATCH_1} * 4 + 3 * 88200")
wav_heard_at(${wav} ${from} "the fourth second of the level")

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
