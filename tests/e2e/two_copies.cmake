# Two copies of the game in one folder: the second is refused at its
# start and the first plays on; a copy started after the first was
# killed runs (two_copies.sh, vurda and winvurda each way round).
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<two_copies.sh> -P two_copies.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
# The folder as the programs name it: the path the system gives the one
# they run in.
file(REAL_PATH ${folder} named)
e2e_program(vurda vurda)
e2e_program(winvurda winvurda)
e2e_run(${folder} VURDA_VIRTUAL_CLOCK=1 ${SH} ${SCRIPT} ${named} ${vurda} ${winvurda})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "two copies in one folder: ${status}\n${out}${err}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
