# One demo recording played headless on the virtual clock with videos off,
# from the level's start to its end: the level must end through its own
# end (the tally is shown), with no fatal error, in its last room, on the
# golden picture, having written no loose compressed file.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DRECORDING=<.rec of the data directory>
# -DARCHIVE=<world archive> -DLEVEL=<level> -DWORLDS=<the world list's one
# line> -DEND_ROOM=<the camera's room at the end> -DTIMING=<timed or
# untimed> -DGOLDEN=<golden PNG>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
# One world: no player shell, and the program ends after the tally.
e2e_game_folder(${WORK} "${WORLDS}\r\n" ${ARCHIVE} ${RECORDING})
# Videos off (OPTIONS' VIDEOS OFF): the recording, made with them on,
# plays the same game; the shipped runs play it with them on.
file(READ ${WORK}/vurda.cfg config)
string(REPLACE "FMV=ON" "FMV=OFF" config "${config}")
file(WRITE ${WORK}/vurda.cfg "${config}")
# Without a key script: the playback, the start of its level before it
# and the closing movie and tally after it wait for no key, so the run
# goes on to the level's end by itself.
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/last.png VIRTUAL_CLOCK
  ARGS -P${RECORDING} -S -W${ARCHIVE} ${LEVEL})
e2e_expect_level_end("${log}" ${LEVEL} ${END_ROOM} ${TIMING})
e2e_expect_no_loose_made(${WORK})
e2e_expect_golden(${WORK}/last.png ${GOLDEN})

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
