# Runs vantu headless in a directory and checks its exit status and
# standard error.
# cmake -DVANTU=<program> -DDIR=<dir> -DKEYS=<script> -DSTATUS=<0|nonzero>
#       [-DERROR_TEXT=<text>] [-DSCREENSHOT=<png>] -P run_vantu.cmake
set(ENV{VURDA_HEADLESS} 1)
set(ENV{VURDA_VIRTUAL_CLOCK} 1)
if(KEYS)
  set(ENV{VURDA_KEYS} ${KEYS})
endif()
if(SCREENSHOT)
  set(ENV{VURDA_SCREENSHOT} ${SCREENSHOT})
endif()
execute_process(COMMAND ${VANTU} WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output TIMEOUT 120)
if(STATUS STREQUAL "0" AND NOT status EQUAL 0)
  message(FATAL_ERROR "vantu ended with ${status}: ${errors}")
endif()
if(STATUS STREQUAL "nonzero" AND status EQUAL 0)
  message(FATAL_ERROR "vantu ended with status 0")
endif()
if(ERROR_TEXT AND NOT errors MATCHES "${ERROR_TEXT}")
  message(FATAL_ERROR "vantu did not report '${ERROR_TEXT}': ${errors}")
endif()
if(SCREENSHOT AND NOT EXISTS ${SCREENSHOT})
  message(FATAL_ERROR "no screenshot ${SCREENSHOT}")
endif()
