# Runs vantu without a window in a directory and checks its exit status,
# its standard error and the screenshot it leaves.
# cmake -DVANTU=<program> -DDIR=<dir> -DSTATUS=<0|nonzero|n> [-DKEYS=<script>]
#       [-DERROR_TEXT=<text>] [-DOUTPUT_TEXT=<text>] [-DABSENT_TEXT=<text>]
#       [-DSCREENSHOT=<png>] [-DNO_SCREENSHOT=1]
#       [-DENVIRONMENT=NAME=value,...] [-DALONE=1]
#       [-DOS_IMAGE=<os.obj> -DRAM_BYTES=<count>] [-DIMAGES=<folder>]
#       [-DFILE=<name> -DFILE_TEXT=<text>] [-DJOYSTICK=x,y,buttons] -P run_vantu.cmake
# ALONE: run a copy of vantu in DIR, away from any data folder.
# OS_IMAGE, RAM_BYTES: DIR gets a copy of that OS image and an m.bin of
# that many bytes.
# IMAGES: DIR is made afresh with copies of that folder's os.obj and m.bin.
# FILE, FILE_TEXT: the file of DIR that the run must leave, and what it
# must hold.
# JOYSTICK: a joystick on the game port (VURDA_JOYSTICK).
# The display variables are cleared first, so vantu decides for itself
# that it runs headless unless ENVIRONMENT says otherwise.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/test_wait.cmake)
foreach(name DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER VURDA_HEADLESS VURDA_KEYS VURDA_SCREENSHOT
        VURDA_AUDIO_WAV VURDA_JOYSTICK)
  unset(ENV{${name}})
endforeach()
set(ENV{VURDA_VIRTUAL_CLOCK} 1)
string(REPLACE "," ";" settings "${ENVIRONMENT}")
foreach(setting ${settings})
  string(REGEX REPLACE "=.*" "" name "${setting}")
  string(REGEX REPLACE "^[^=]*=" "" value "${setting}")
  set(ENV{${name}} "${value}")
endforeach()
if(KEYS)
  set(ENV{VURDA_KEYS} ${KEYS})
endif()
if(JOYSTICK)
  set(ENV{VURDA_JOYSTICK} ${JOYSTICK})
endif()
if(SCREENSHOT)
  file(REMOVE ${SCREENSHOT})
  set(ENV{VURDA_SCREENSHOT} ${SCREENSHOT})
endif()
if(IMAGES)
  file(REMOVE_RECURSE ${DIR})
  file(MAKE_DIRECTORY ${DIR})
  file(COPY ${IMAGES}/os.obj ${IMAGES}/m.bin DESTINATION ${DIR})
endif()
if(OS_IMAGE)
  file(COPY ${OS_IMAGE} DESTINATION ${DIR})
  string(REPEAT "0" ${RAM_BYTES} ram)
  file(WRITE ${DIR}/m.bin "${ram}")
endif()
if(ALONE)
  file(COPY ${VANTU} DESTINATION ${DIR})
  get_filename_component(name ${VANTU} NAME)
  set(VANTU ${DIR}/${name})
endif()
execute_process(COMMAND ${VANTU} WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output TIMEOUT ${TEST_WAIT})
if(STATUS STREQUAL "0" AND NOT status EQUAL 0)
  message(FATAL_ERROR "vantu ended with ${status}: ${errors}")
endif()
if(STATUS MATCHES "^[1-9][0-9]*$" AND NOT status EQUAL STATUS)
  message(FATAL_ERROR "vantu ended with ${status}, not ${STATUS}: ${errors}")
endif()
if(STATUS STREQUAL "nonzero" AND (status EQUAL 0 OR NOT status MATCHES "^[0-9]+$"))
  message(FATAL_ERROR "vantu did not end with a non-zero status: ${status}: ${errors}")
endif()
if(ERROR_TEXT AND NOT errors MATCHES "${ERROR_TEXT}")
  message(FATAL_ERROR "vantu did not report '${ERROR_TEXT}': ${errors}")
endif()
if(OUTPUT_TEXT AND NOT output MATCHES "${OUTPUT_TEXT}")
  message(FATAL_ERROR "vantu did not write '${OUTPUT_TEXT}': ${output}")
endif()
if(ABSENT_TEXT AND output MATCHES "${ABSENT_TEXT}")
  message(FATAL_ERROR "vantu wrote '${ABSENT_TEXT}': ${output}")
endif()
if(FILE)
  if(NOT EXISTS ${DIR}/${FILE})
    message(FATAL_ERROR "vantu left no ${FILE}")
  endif()
  file(READ ${DIR}/${FILE} held)
  if(NOT held MATCHES "${FILE_TEXT}")
    message(FATAL_ERROR "${FILE} does not hold '${FILE_TEXT}': ${held}")
  endif()
endif()
if(SCREENSHOT AND NOT NO_SCREENSHOT AND NOT EXISTS ${SCREENSHOT})
  message(FATAL_ERROR "no screenshot ${SCREENSHOT}")
endif()
if(SCREENSHOT AND EXISTS ${SCREENSHOT})
  file(READ ${SCREENSHOT} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${SCREENSHOT} is not a PNG")
  endif()
endif()

# A run that passed leaves nothing behind (a failed one keeps its files).
if(SCREENSHOT)
  file(REMOVE ${SCREENSHOT})
endif()
if(ALONE)
  file(REMOVE ${VANTU})
endif()
if(IMAGES)
  file(REMOVE_RECURSE ${DIR})
endif()
