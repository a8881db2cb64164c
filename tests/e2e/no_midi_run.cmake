# A demo recording played as the game ships but without MDI.INI (the
# setup's "No MIDI music"): the game has no music ("Midi init failure" in
# its log), and the level's sounds are still heard in the run's WAV file.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../shell/wav_heard.cmake)
e2e_shipped_folder(${WORK})
file(REMOVE ${WORK}/MDI.INI)
file(WRITE ${WORK}/idle.txt "600000 tap Enter\n")
set(wav ${WORK}/sound.wav)
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} KEYS ${WORK}/idle.txt VIRTUAL_CLOCK
  ENV VURDA_AUDIO_WAV=${wav} ARGS -Pworld0.rec -Wworld0.wpr world0)
e2e_expect_level_end("${log}" world0 VAULT untimed)
string(FIND "${log}" "Midi init failure" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the log lacks 'Midi init failure' without MDI.INI\n${log}")
endif()
wav_sessions_heard(${wav} 1 "the level without MIDI music")

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
