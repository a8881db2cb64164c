# vurda and winvurda draw the same picture in 256-colour modes: the main
# menu over the back tile (whose mortar is a colour that shares a 5-5-5
# cell with a nearer one) in 640x480 and 320x240, each game headless on
# the virtual clock in a copy of the data as it ships, the same machine
# time after the menu showed. The levels' last pictures in 8-bit colour
# are compared by the shipped runs (one golden for both games).
# cmake -DVURDA=<path> -DWINVURDA=<path> -DDATA=<data directory>
#       -DWORK=<scratch> -DPLAYER_FILE=<a .plr with world 0 done>
#       -P eight_bit_same.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

set(differing "")
foreach(mode "R640x480x256 0" "R320x240x256 0")
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" mode_name "${mode}")
  foreach(program VURDA WINVURDA)
    set(folder ${WORK}/${mode_name}_${program})
    e2e_shipped_folder(${folder})
    file(READ ${folder}/vurda.cfg config)
    string(REGEX REPLACE "(^|\n)R[^\r\n]*" "\\1${mode}" config "${config}")
    if(NOT config MATCHES "(^|\n)${mode}")
      message(FATAL_ERROR "the shipped vurda.cfg has no mode line:\n${config}")
    endif()
    file(WRITE ${folder}/vurda.cfg "${config}")
    file(WRITE ${folder}/player.lst "ANNA*\r\n")
    file(COPY_FILE ${PLAYER_FILE} ${folder}/ANNA____.plr)
    file(WRITE ${folder}/keys.txt "wait menu\n300 mark shown\n")
    vurda_headless_run(PROGRAM ${${program}} FOLDER ${folder} KEYS ${folder}/keys.txt VIRTUAL_CLOCK STATUS 3
      SCREENSHOT ${folder}/menu.png LABEL "${mode}" ARGS -S)
    if(NOT err MATCHES "mark shown")
      message(FATAL_ERROR "${program} in ${mode}: the main menu did not show\n${err}\n${log}")
    endif()
    file(SHA256 ${folder}/menu.png ${program}_shown)
  endforeach()
  if(NOT VURDA_shown STREQUAL WINVURDA_shown)
    string(APPEND differing "\n  ${mode}: see ${WORK}/${mode_name}_VURDA/menu.png and ${WORK}/${mode_name}_WINVURDA/menu.png")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "the two games' main menus differ in 256 colours:${differing}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
