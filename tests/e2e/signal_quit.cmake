# SIGTERM, and a hang-up's SIGHUP, end each program as its own quit does:
# `timeout` sends the signal to a headless run that would otherwise go on
# (a key script whose one event lies far ahead), and the run must end with
# its quit's status and leave its files: the game's log ends with the
# normal exit and the screenshot is written. The games show their exit
# text without waiting for a key.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -P signal_quit.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(TIMEOUT timeout REQUIRED)
find_program(ENV_PROGRAM env REQUIRED)
e2e_game_folder(${WORK} "world0 HALLS\r\n" world0.wpr exitmsg.bin MSSDRVR0.LST DIG.INI MDI.INI HOSTWAVE.DIG HOSTSYN.MDI)
file(WRITE ${WORK}/idle.txt "600000 up F12\n")

# program|arguments|status of its quit|screenshot|log line|signal
set(runs "vurda|-S world0|0|yes|shutdown_exit:|TERM"
         "winvurda|-S world0|0|yes|vurda_deinit|TERM"
         "vconfig|-|0|no|-|TERM"
         "vantu|-|0|yes|-|TERM"
         "vconfig|-|0|no|-|HUP"
         "vantu|-|0|yes|-|HUP")
foreach(run ${runs})
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 name)
  list(GET fields 1 arguments)
  list(GET fields 2 expected)
  list(GET fields 3 shot)
  list(GET fields 4 line)
  list(GET fields 5 signal)
  e2e_program(program ${name})
  if(NOT program)
    continue()
  endif()
  if(arguments STREQUAL "-")
    set(arguments "")
  endif()
  separate_arguments(arguments)
  file(REMOVE ${WORK}/errfile.txt ${WORK}/last.png)
  set(env VURDA_HEADLESS=1 VURDA_KEYS=${WORK}/idle.txt)
  if(shot)
    list(APPEND env VURDA_SCREENSHOT=${WORK}/last.png)
  endif()
  # SIGHUP is not ignored, also when the tests run under `nohup`.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
      ${TIMEOUT} --preserve-status -s ${signal} 6 ${ENV_PROGRAM} --default-signal=HUP ${program} ${arguments}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 60
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${name} ended with ${status} after SIG${signal}, not ${expected}\n${err}")
  endif()
  if(shot AND NOT EXISTS ${WORK}/last.png)
    message(FATAL_ERROR "${name} left no screenshot after SIG${signal}")
  endif()
  if(NOT line STREQUAL "-")
    file(READ ${WORK}/errfile.txt log)
    string(FIND "${log}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}'s log lacks '${line}' after SIG${signal}\n${log}")
    endif()
  endif()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
