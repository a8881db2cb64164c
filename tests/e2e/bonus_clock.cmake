# A timed level's clock runs with machine time on the virtual clock as on
# the real one, so a key script's times mean the same to it: bonus round
# 0 (40 s) is paused 1 s and 5 s of machine time after its first frame,
# and the picture behind the pause menu must show its golden clock (0:38
# and 0:34, as on the real clock; a clock that ran ahead showed 0:31 at
# 1 s and was over before 5 s). Run by ctest with -DVURDA=<program>
# -DDATA=<data directory> -DWORK=<scratch directory>
# -DGOLDEN=<golden PNG, "@" standing for the seconds>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
e2e_game_folder(${WORK} "world0 HALLS bonus0 0 0\r\n" bonus0.wpr)
foreach(seconds 1 5)
  # The pause menu waits for a key the script no longer gives: status 3.
  file(WRITE ${WORK}/keys.txt "wait level\n${seconds}000 tap Esc\nwait menu\n")
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/at_${seconds}.png KEYS ${WORK}/keys.txt
    VIRTUAL_CLOCK STATUS 3 ARGS -S -Wbonus0.wpr bonus0)
  string(REPLACE "@" "${seconds}" golden ${GOLDEN})
  e2e_expect_golden(${WORK}/at_${seconds}.png ${golden})
endforeach()

file(REMOVE_RECURSE ${WORK})
