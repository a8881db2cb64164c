# One run of a game program headless, for the test scripts that ctest runs
# with -P.
#
# vurda_headless_run(PROGRAM <program> FOLDER <working folder>
#                    [SCREENSHOT <PNG of the last picture>] [LABEL <name>]
#                    [KEYS <key script>] [VIRTUAL_CLOCK] [TIMEOUT <seconds>]
#                    [ENV <variable=value>...] [ARGS <argument>...])
# A status other than 0, or a run longer than TIMEOUT (default 100 s),
# fails the script with the program's error output and its log. Sets
# `log` in the caller to the run's errfile.txt (empty when there is none)
# and `err` to its standard error.
function(vurda_headless_run)
  cmake_parse_arguments(RUN "VIRTUAL_CLOCK" "PROGRAM;FOLDER;SCREENSHOT;LABEL;KEYS;TIMEOUT" "ENV;ARGS"
    ${ARGN})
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
  if(NOT RUN_TIMEOUT)
    set(RUN_TIMEOUT 100)
  endif()
  get_filename_component(name ${RUN_PROGRAM} NAME)
  if(RUN_LABEL)
    set(name "${RUN_LABEL}: ${name}")
  endif()
  # The log of an earlier run in the same folder must not pass for this one's.
  file(REMOVE ${RUN_FOLDER}/errfile.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${RUN_PROGRAM} ${RUN_ARGS}
    WORKING_DIRECTORY ${RUN_FOLDER} RESULT_VARIABLE status TIMEOUT ${RUN_TIMEOUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "")
  if(EXISTS ${RUN_FOLDER}/errfile.txt)
    file(READ ${RUN_FOLDER}/errfile.txt text)
  endif()
  if(NOT status EQUAL 0)
    string(JOIN " " args ${RUN_ARGS})
    message(FATAL_ERROR "${name} ${args} in ${RUN_FOLDER} ended with ${status}\n${err}\n${text}")
  endif()
  set(log "${text}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
