# The chasm's crypt is heard: crypt.rec played as the game ships but
# without MIDI music, its sound written to a WAV file. Every sound of the
# chasm's own rooms (steps, pickups, movies) is heard the same on both
# sides; in the crypt its stereo chant and embers and its positioned
# drop are not. Run by ctest with -DVURDA=<program> -DDATA=<data
# directory> -DWORK=<scratch directory>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../shell/wav_heard.cmake)
e2e_shipped_folder(${WORK})
file(REMOVE ${WORK}/MDI.INI)
file(WRITE ${WORK}/idle.txt "600000 tap Enter\n")
set(wav ${WORK}/sound.wav)
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${WORK}/idle.txt VIRTUAL_CLOCK
  ENV VURDA_AUDIO_WAV=${wav} ARGS -Pcrypt.rec -Wchasm.wpr chasm)
e2e_expect_level_end("${log}" chasm C1END untimed)

# crypt_sides_differ(<second> <var>): whether, within that second of the
# file, some sample's left and right halves differ.
function(crypt_sides_differ second var)
  math(EXPR offset "44 + ${second} * 88200")
  file(READ ${wav} samples OFFSET ${offset} LIMIT 88200 HEX)
  string(REGEX MATCHALL "........" frames "${samples}")
  foreach(frame ${frames})
    string(SUBSTRING ${frame} 0 4 left)
    string(SUBSTRING ${frame} 4 4 right)
    if(NOT left STREQUAL right)
      set(${var} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} OFF PARENT_SCOPE)
endfunction()

# The level's opening movie plays for its first two seconds; the hero
# walks onto the ledge, then into the crypt in the sixth second and
# stays there to the thirteenth.
wav_second_heard(${wav} 9 "the crypt")
crypt_sides_differ(1 movie)
crypt_sides_differ(9 crypt)
if(movie OR NOT crypt)
  message(FATAL_ERROR "the sides differ in the opening movie (${movie}) or do not in the crypt (${crypt})")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
