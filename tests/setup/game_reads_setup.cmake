# vconfig chooses a video mode and a sound driver headless in a copy of
# the data as it ships, keeping the files' line ends (CR LF); vurda then
# starts there in that mode with that driver, also when the settings
# files' lines end in CR alone, and without it when the settings name a
# driver that is not there. With vurda.cfg a folder,
# vconfig ends with status 1. Run by ctest with
# -DVCONFIG=<program> -DVURDA=<program> -DDATA=<data folder> -DWORK=<scratch
# folder> -DSETUP_KEYS=<key script> -DGAME_KEYS=<key script>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
shipped_data_copy(${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1
    VURDA_KEYS=${SETUP_KEYS} "BLASTER=A220 I5 D1 T4" ${VCONFIG}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "vconfig ended with ${status} (3 after Done)\n${err}")
endif()
file(STRINGS ${WORK}/vurda.cfg config)
list(GET config 0 r_line)
if(NOT r_line STREQUAL "R640x480x65536 0")
  message(FATAL_ERROR "vurda.cfg begins with '${r_line}'")
endif()
# Every line of `file` ends in CR LF. (Read byte by byte: file(READ) as
# text drops the CRs.)
function(expect_cr_lf_only file)
  file(READ ${file} hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(before "")
  foreach(byte ${bytes})
    if((byte STREQUAL "0a" AND NOT before STREQUAL "0d") OR (before STREQUAL "0d" AND NOT byte STREQUAL "0a"))
      message(FATAL_ERROR "${file} has a line end other than CR LF: ${hex}")
    endif()
    set(before ${byte})
  endforeach()
endfunction()

# The R and L lines end as the shipped file's other lines do: CR LF.
expect_cr_lf_only(${WORK}/vurda.cfg)

# A vurda.cfg that is a folder: the save-failure box at once, and Done then
# ends with status 1 (the settings are not saved).
set(folder ${WORK}/cfg_folder)
file(MAKE_DIRECTORY ${folder})
shipped_data_copy(${folder})
file(REMOVE ${folder}/vurda.cfg)
file(MAKE_DIRECTORY ${folder}/vurda.cfg)
# Left closes the box and does nothing in the main menu: without the box
# the same keys end with Done as well.
file(WRITE ${folder}/keys.txt "1000 tap Left\n2000 tap Down\n3000 tap Down\n4000 tap Enter\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1
    VURDA_KEYS=${folder}/keys.txt ${VCONFIG}
  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "vconfig with vurda.cfg a folder ended with ${status} (1: not saved)\n${err}")
endif()

file(READ ${WORK}/DIG.INI dig)
if(NOT dig MATCHES "DRIVER      SB.DIG\nIO_ADDR     220h\nIRQ         5\nDMA_8_BIT   1\n")
  message(FATAL_ERROR "DIG.INI:\n${dig}")
endif()
# The driver settings are DOS text, as the shipped files are.
expect_cr_lf_only(${WORK}/DIG.INI)

# The game runs on the real clock: its key script's Esc comes three seconds
# after the level's first frame.
execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1
    VURDA_KEYS=${GAME_KEYS} VURDA_SCREENSHOT=${WORK}/game.png ${VURDA} world0
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vurda ended with ${status}\n${err}")
endif()
png_size(${WORK}/game.png size)
if(NOT size STREQUAL "640x480")
  message(FATAL_ERROR "vurda's picture is not 640x480: ${size}")
endif()
file(READ ${WORK}/errfile.txt log)
if(log MATCHES "Sound init failure")
  message(FATAL_ERROR "vurda did not install SB.DIG:\n${log}")
endif()

# The settings files with their lines ended in CR alone: the game still
# installs both drivers.
file(READ ${WORK}/MDI.INI mdi)
foreach(name dig mdi)
  string(REPLACE "\n" "\r" cr_only "${${name}}")
  string(TOUPPER ${name} upper)
  file(WRITE ${WORK}/${upper}.INI "${cr_only}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1
    VURDA_KEYS=${GAME_KEYS} ${VURDA} world0
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/errfile.txt log)
if(NOT status EQUAL 0 OR log MATCHES "Sound init failure|Midi init failure")
  message(FATAL_ERROR "vurda ended with ${status} or missed a driver of CR-only settings:\n${log}")
endif()

# The same run with DIG.INI naming a driver that is not there: the game
# goes on without digital sound and says so.
string(REPLACE "SB.DIG" "NONE.DIG" dig "${dig}")
file(WRITE ${WORK}/DIG.INI "${dig}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1
    VURDA_KEYS=${GAME_KEYS} ${VURDA} world0
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/errfile.txt log)
if(NOT status EQUAL 0 OR NOT log MATCHES "Sound init failure")
  message(FATAL_ERROR "vurda ended with ${status} and did not miss its driver:\n${log}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
