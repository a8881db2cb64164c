# World 1's level and the two bonus rounds played headless on the real
# clock from the data as it ships, each by the level's name: world 1 and
# bonus round 1 are walked about for some seconds and left through the
# pause menu's QUIT; bonus round 0 is left alone until its time is up,
# when the level ends by itself (tally, then the end of a game started
# with a level's name). Run by ctest with -DVURDA=<program>
# -DDATA=<data directory> -DWORK=<scratch directory>
# -DWALK=<key script that walks and quits> -DBONUS=<key script that
# quits a bonus round early> -DIDLE=<key script that waits>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
shipped_data_copy(${WORK} main.wpr world1.wpr bonus0.wpr bonus1.wpr vurda.gam vurda.cfg)
shipped_data_files(movies)
list(FILTER movies INCLUDE REGEX "\\.FLC$")
file(COPY ${movies} DESTINATION ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)

function(play level keys)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/${level}.png LABEL ${level}
    KEYS ${keys} ARGS ${level})
  string(FIND "${log}" "shutdown_exit:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${level}: the game did not end through its exit\n${log}")
  endif()
  set(log "${log}" PARENT_SCOPE)
endfunction()

play(world1 ${WALK})
string(FIND "${log}" "START LEVEL TEXT: world1" at)
if(at EQUAL -1)
  message(FATAL_ERROR "world1 did not start as an untimed level\n${log}")
endif()
play(bonus1 ${BONUS})
# No key but a late one that keeps the run going: only the timer can end
# this level.
play(bonus0 ${IDLE})

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
