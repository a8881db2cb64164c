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

# The exit text's lines as its source gives them (comments left out).
file(READ ${EXIT_TEXT} source)
string(REPLACE "\r" "" source "\n${source}")
string(REGEX REPLACE "\n#[^\n]*" "" source "${source}")
string(REGEX REPLACE "^\n" "" text "${source}")
get_filename_component(name ${PROGRAM} NAME)
if(name STREQUAL "vurda")
  # From the top row of a fresh text screen; the rows below stay blank.
  file(READ ${WORK}/text.txt shown)
  string(FIND "${shown}" "${text}" at)
  set(rest "")
  if(at EQUAL 0)
    string(LENGTH "${text}" length)
    string(SUBSTRING "${shown}" ${length} -1 rest)
  endif()
  if(NOT at EQUAL 0 OR rest MATCHES "[^\n]")
    message(FATAL_ERROR "vurda's last text screen is not the exit text:\n${shown}")
  endif()
else()
  string(FIND "${err}" "[Zandaroth] ${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "winvurda showed no exit text in a box:\n${err}")
  endif()
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
