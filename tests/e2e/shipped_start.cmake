# The game started as a player starts it, without a level, in a copy of
# the data folder as it ships (640x480 in high colour, sound and movies
# on), headless on the virtual clock: the intro fades and plays, the
# player shell comes, and its QUIT ends the game normally.
# Run by ctest with -DPROGRAM=<vurda or winvurda> -DDATA=<data directory>
# -DWORK=<scratch directory> -DKEYS=<key script>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
e2e_shipped_folder(${WORK})
vurda_headless_run(PROGRAM ${PROGRAM} FOLDER ${WORK} KEYS ${KEYS} VIRTUAL_CLOCK)
string(FIND "${log}" "shutdown_exit:" quit)
string(FIND "${log}" "START LEVEL TEXT" level)
if(quit EQUAL -1 OR NOT level EQUAL -1)
  message(FATAL_ERROR "the shell's QUIT did not end the game before any level\n${log}")
endif()
