# One demo recording played headless on the virtual clock, from the level's
# start to its end: the level must end through its own end (the tally is
# shown), with no fatal error, in its last room, on the golden picture.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DRECORDING=<.rec of the data directory>
# -DARCHIVE=<world archive> -DLEVEL=<level> -DWORLDS=<the world list's one
# line> -DEND_ROOM=<the camera's room at the end> -DTIMING=<timed or
# untimed> -DGOLDEN=<golden PNG>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
# One world: no player shell, and the program ends after the tally.
e2e_game_folder(${WORK} "${WORLDS}\r\n" ${ARCHIVE} ${RECORDING})
# Nothing is typed; a late event keeps the run from ending as one that
# waits for keys before the recording has played.
file(WRITE ${WORK}/idle.txt "600000 up F12\n")
e2e_run_vurda(${WORK} ${WORK}/idle.txt -P${RECORDING} -S -W${ARCHIVE} ${LEVEL})
e2e_expect_level_end("${log}" ${LEVEL} ${END_ROOM} ${TIMING})
e2e_expect_golden(${WORK}/last.png ${GOLDEN})

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
