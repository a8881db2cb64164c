# Two places of the demo world played headless on the virtual clock, each
# from its level's start to the pause menu's QUIT, where the log's dump
# names the room the camera ended in: a step into the forge's lava kills
# the hero at once (its death zone holds a hero standing in the lava),
# and a hero who backs into the brute's lair wakes the brute, which fells
# him; both times the hero is back in the level's first room. A hero who
# drops into the pit behind the hound's den jumps back out into the den.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DLAVA=<key script> -DLAIR=<key script>
# -DPIT=<key script>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

function(expect_camera_room log room what)
  string(FIND "${log}" "\n${room} N:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: the camera did not end in ${room}\n${log}")
  endif()
endfunction()

e2e_game_folder(${WORK} "world0 HALLS\r\n" world0.wpr)
e2e_run_vurda(${WORK} ${LAVA} -Wworld0.wpr world0)
expect_camera_room("${log}" HALL "a step into the forge's lava")

e2e_game_folder(${WORK} "depths DEPTHS\r\n" depths.wpr)
e2e_run_vurda(${WORK} ${LAIR} -Wdepths.wpr depths)
expect_camera_room("${log}" DGATE "backing into the brute's lair")

e2e_game_folder(${WORK} "depths DEPTHS\r\n" depths.wpr)
e2e_run_vurda(${WORK} ${PIT} -Wdepths.wpr depths)
expect_camera_room("${log}" DDEN "climbing out of the hound's pit")

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
