# vurda run headless on the virtual clock with its sound written to a WAV
# file: the intro movie's sound track (INTRO.WAV beside INTRO.FLC) must be
# heard while the movie plays, before the player shell, which is silent;
# also without MDI.INI (no MIDI music), which silences only the music.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DKEYS=<key script>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wav_heard.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
shipped_data_copy(${WORK} main.wpr world0.wpr DIG.INI MDI.INI HOSTWAVE.DIG HOSTSYN.MDI INTRO.FLC INTRO.WAV)
# The game in the standard 320x200 mode.
file(WRITE ${WORK}/vurda.cfg "R320x200x256 0\nM9\nS9\nFMV=ON\nPATH=\nL0\n")
file(WRITE ${WORK}/vurda.gam "world0 HALLS\r\nworld0 HALLS\r\n")
file(WRITE ${WORK}/player.lst "TESTER*\n")

foreach(music with without)
  if(music STREQUAL "without")
    file(REMOVE ${WORK}/MDI.INI)
  endif()
  set(wav ${WORK}/intro_${music}.wav)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${KEYS} VIRTUAL_CLOCK
    ENV VURDA_AUDIO_WAV=${wav})

  # The sound starts with the intro (after a 0.6 s fade), whose movie runs
  # 3.2 s: the second second is the movie's.
  wav_second_heard(${wav} 1 "the intro movie ${music} MDI.INI")
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
