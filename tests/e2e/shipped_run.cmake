# One demo recording played as the game ships: a copy of the data folder
# with its own vurda.cfg (high colour, sound and movies on) and world list,
# headless on the virtual clock, the sound kept in a WAV file. The level
# must end through its own end with the normal quit, in its last room, on
# the golden picture (the same for both programs), and each level it
# plays must be heard. Run by ctest with -DPROGRAM=<vurda or winvurda>
# -DDATA=<data directory> -DWORK=<scratch directory> -DRECORDING=<.rec of
# the data directory> -DARCHIVE=<world archive> -DLEVEL=<level>
# -DEND_ROOM=<the camera's room at the end> -DTIMING=<timed or untimed>
# -DLEVELS=<levels the run plays> -DGOLDEN=<golden PNG>, and optionally
# -DVIDEO_MODE=<a vurda.cfg R line> in place of the shipped one.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../shell/wav_heard.cmake)
e2e_shipped_folder(${WORK})
if(DEFINED VIDEO_MODE)
  file(READ ${WORK}/vurda.cfg settings)
  string(REGEX REPLACE "^R[^\r\n]*" "${VIDEO_MODE}" settings "${settings}")
  file(WRITE ${WORK}/vurda.cfg "${settings}")
endif()
# Nothing is typed while the level plays; a late key ends vurda's exit
# text after the level's quit.
file(WRITE ${WORK}/idle.txt "600000 tap Enter\n")
set(wav ${WORK}/sound.wav)
vurda_headless_run(PROGRAM ${PROGRAM} FOLDER ${WORK} SCREENSHOT ${WORK}/last.png KEYS ${WORK}/idle.txt
  VIRTUAL_CLOCK ENV VURDA_AUDIO_WAV=${wav} ARGS -P${RECORDING} -W${ARCHIVE} ${LEVEL})

e2e_expect_level_end("${log}" ${LEVEL} ${END_ROOM} ${TIMING})

# The WAV file holds the whole run, one audio session per level: each
# level's sounds and music are under way in its second second.
wav_sessions_heard(${wav} ${LEVELS} "a level of the run")

e2e_expect_golden(${WORK}/last.png ${GOLDEN})

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
