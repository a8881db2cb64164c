# The game started as a player starts it, without a level, in a copy of
# the data folder as it ships (640x480 in high colour, sound and movies
# on), headless on the virtual clock: the intro fades and plays, the
# player shell comes, and its QUIT ends the game normally and shows the
# exit text: vurda on the text screen, winvurda in a message box.
# Run by ctest with -DPROGRAM=<vurda or winvurda> -DDATA=<data directory>
# -DWORK=<scratch directory> -DKEYS=<key script> -DEXIT_TEXT=<its source>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
e2e_shipped_folder(${WORK})
vurda_headless_run(PROGRAM ${PROGRAM} FOLDER ${WORK} KEYS ${KEYS} VIRTUAL_CLOCK
  ENV VURDA_TEXT_SCREEN=${WORK}/text.txt)
string(FIND "${log}" "shutdown_exit:" quit)
string(FIND "${log}" "START LEVEL TEXT" level)
if(quit EQUAL -1 OR NOT level EQUAL -1)
  message(FATAL_ERROR "the shell's QUIT did not end the game before any level\n${log}")
endif()

get_filename_component(name ${PROGRAM} NAME)
if(name STREQUAL "vurda")
  e2e_expect_exit_text_shown(${WORK}/text.txt ${EXIT_TEXT})
else()
  e2e_exit_text(text ${EXIT_TEXT})
  string(FIND "${err}" "[Zandaroth] ${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "winvurda showed no exit text in a box:\n${err}")
  endif()
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
