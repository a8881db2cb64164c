# One run of a game program headless, and the size of a picture it saved,
# for the test scripts that ctest runs with -P.
#
# vurda_headless_run(PROGRAM <program> FOLDER <working folder>
#                    [SCREENSHOT <PNG of the last picture>] [LABEL <name>]
#                    [KEYS <key script>] [VIRTUAL_CLOCK]
#                    [STATUS <status>|nonzero|any]
#                    [ENV <variable=value>...] [ARGS <argument>...])
# A status other than STATUS (default 0; "nonzero": any exit status but
# 0; "any": any exit status), or a run that never ends (longer than
# TEST_WAIT), fails the script with the program's error output and its
# log. Sets `log` in the caller to the run's errfile.txt (empty when there
# is none), `out` to its standard output, `err` to its standard error and
# `status` to its exit status.
include(${CMAKE_CURRENT_LIST_DIR}/test_wait.cmake)
function(vurda_headless_run)
  cmake_parse_arguments(RUN "VIRTUAL_CLOCK" "PROGRAM;FOLDER;SCREENSHOT;LABEL;KEYS;STATUS;TIMEOUT"
    "ENV;ARGS" ${ARGN})
  # A run has no time of its own: it waits for its end, as long as a
  # busy machine takes.
  if(DEFINED RUN_TIMEOUT OR RUN_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vurda_headless_run: no TIMEOUT (every run has TEST_WAIT) and no other "
      "arguments but those named: ${RUN_TIMEOUT} ${RUN_UNPARSED_ARGUMENTS}")
  endif()
  set(env VURDA_HEADLESS=1)
  if(RUN_SCREENSHOT)
    list(APPEND env VURDA_SCREENSHOT=${RUN_SCREENSHOT})
  endif()
  if(RUN_VIRTUAL_CLOCK)
    list(APPEND env VURDA_VIRTUAL_CLOCK=1)
  endif()
  if(RUN_KEYS)
    list(APPEND env VURDA_KEYS=${RUN_KEYS})
  endif()
  list(APPEND env ${RUN_ENV})
  if(NOT DEFINED RUN_STATUS)
    set(RUN_STATUS 0)
  endif()
  get_filename_component(name ${RUN_PROGRAM} NAME)
  if(RUN_LABEL)
    set(name "${RUN_LABEL}: ${name}")
  endif()
  # The log of an earlier run in the same folder must not pass for this one's.
  file(REMOVE ${RUN_FOLDER}/errfile.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${RUN_PROGRAM} ${RUN_ARGS}
    WORKING_DIRECTORY ${RUN_FOLDER} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "")
  if(EXISTS ${RUN_FOLDER}/errfile.txt)
    file(READ ${RUN_FOLDER}/errfile.txt text)
  endif()
  # A time-out leaves a text in `status`, never a number.
  set(as_expected OFF)
  if(status MATCHES "^[0-9]+$")
    if(RUN_STATUS STREQUAL "any")
      set(as_expected ON)
    elseif(RUN_STATUS STREQUAL "nonzero")
      if(NOT status EQUAL 0)
        set(as_expected ON)
      endif()
    elseif(status EQUAL RUN_STATUS)
      set(as_expected ON)
    endif()
  endif()
  if(NOT as_expected)
    string(JOIN " " args ${RUN_ARGS})
    message(FATAL_ERROR
      "${name} ${args} in ${RUN_FOLDER} ended with ${status} (${RUN_STATUS} expected)\n${err}\n${text}")
  endif()
  set(log "${text}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# png_size(PNG VARIABLE): sets VARIABLE to the picture's size, "WxH",
# from the PNG header's width and height (bytes 16..23).
function(png_size png var)
  file(READ ${png} width OFFSET 16 LIMIT 4 HEX)
  file(READ ${png} height OFFSET 20 LIMIT 4 HEX)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${var} "${width}x${height}" PARENT_SCOPE)
endfunction()
