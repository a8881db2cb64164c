# A recording made with videos off (FMV=OFF) played back with them on: the
# level's closing movie, which the recorded run did not play, is not
# played back either, and the playback reaches the level's end and its
# tally as the recorded run did. The run walks grotto's entry straight on
# into the end room, whose zone plays lvend.flm and ends the level. Run by
# ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DKEYS=<key script of the recorded run>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
e2e_game_folder(${WORK} "grotto GROTTO bonus1 0 0\r\n" grotto.wpr)
file(READ ${WORK}/vurda.cfg movies_on)
string(REPLACE "FMV=ON" "FMV=OFF" movies_off "${movies_on}")
file(WRITE ${WORK}/vurda.cfg "${movies_off}")
e2e_run_vurda(${WORK} ${KEYS} -Rwalk.rec -S -Wgrotto.wpr grotto)
e2e_expect_level_end("${log}" grotto G1END untimed)
file(RENAME ${WORK}/last.png ${WORK}/recorded.png)

file(WRITE ${WORK}/vurda.cfg "${movies_on}")
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/last.png VIRTUAL_CLOCK
  ARGS -Pwalk.rec -S -Wgrotto.wpr grotto)
e2e_expect_level_end("${log}" grotto G1END untimed)
# The same tally: the playback's level took as long as the recorded one.
file(SHA256 ${WORK}/recorded.png recorded)
file(SHA256 ${WORK}/last.png played)
if(NOT played STREQUAL recorded)
  message(FATAL_ERROR "the playback's tally (${WORK}/last.png) differs from the recorded run's (${WORK}/recorded.png)")
endif()

file(REMOVE_RECURSE ${WORK})
