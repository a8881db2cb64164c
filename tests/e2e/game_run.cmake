# What the end-to-end scripts share: a fresh folder with the game's data
# and a world list, and a headless run of vurda in it on the virtual clock.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)

# e2e_game_folder(FOLDER WORLD_LIST FILE...): the main archive, the movies
# and the named files of ${DATA}, the world list's lines, and a vurda.cfg
# with a 256-colour screen (a short run) and movies on.
function(e2e_game_folder folder worlds)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(name main.wpr ${ARGN})
    file(COPY ${DATA}/${name} DESTINATION ${folder})
  endforeach()
  # The movies: the intro, the level's start and end, the final one.
  file(GLOB movies ${DATA}/*.FLC)
  file(COPY ${movies} DESTINATION ${folder})
  file(WRITE ${folder}/vurda.gam "${worlds}")
  file(WRITE ${folder}/vurda.cfg "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n")
endfunction()

# e2e_run_vurda(FOLDER KEYS ARG...): runs ${VURDA} there on the virtual
# clock with the key script KEYS, the last picture kept as FOLDER/last.png;
# a status other than 0 fails the test. Sets `log` to the run's errfile.txt.
function(e2e_run_vurda folder keys)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} SCREENSHOT ${folder}/last.png KEYS ${keys}
    VIRTUAL_CLOCK ARGS ${ARGN})
  set(log "${log}" PARENT_SCOPE)
endfunction()
