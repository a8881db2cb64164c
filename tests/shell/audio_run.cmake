# vurda run headless from a key script with its sound written to a WAV
# file: the first room's music must be heard. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DKEYS=<key script> -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
  -P ${CMAKE_CURRENT_LIST_DIR}/rooms_only.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the level's rooms could not be packed")
endif()
# The sound drivers' settings and images.
foreach(name DIG.INI MDI.INI HOSTWAVE.DIG HOSTSYN.MDI)
  file(COPY ${DATA}/${name} DESTINATION ${WORK})
endforeach()

set(wav ${WORK}/level.wav)
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${KEYS} TIMEOUT 120 ENV VURDA_AUDIO_WAV=${wav}
  ARGS world0)

# 16-bit stereo at 22,050 Hz: 88,200 bytes a second after the 44-byte
# header. The room's music starts 2.5 s after the level's first frame;
# the key script leaves 9 s after start-up. The rooms have no objects,
# so the music is all there is to hear.
set(second 88200)
file(SIZE ${wav} size)
math(EXPR wanted "44 + 4 * ${second}")
if(size LESS wanted)
  message(FATAL_ERROR "the WAV file holds ${size} bytes, less than four seconds")
endif()
file(READ ${wav} header LIMIT 12 HEX)
if(NOT header MATCHES "^52494646........57415645$")
  message(FATAL_ERROR "the sound file is no WAV file")
endif()
math(EXPR music_from "44 + 3 * ${second}")
file(READ ${wav} music OFFSET ${music_from} LIMIT ${second} HEX)
string(REGEX MATCH "[1-9a-f]" heard "${music}")
if(NOT heard)
  message(FATAL_ERROR "the fourth second of the level is silent")
endif()
