# What a game run leaves however it ends, in the programs as built:
# - its recording ends on a whole frame: a quit request (SIGTERM, or
#   Ctrl-C as SIGINT; a closed window asks the same) in a level or in the
#   pause menu, or the game's own QUIT. The playback plays every frame the
#   file holds and never runs out inside one ("Unable to read from record
#   file!"): after a quit request it stops where the next frame would
#   start, at the file's end ("Sync error near file pos <size>"); after
#   QUIT it quits as the recorded run did;
# - what it holds: a quit request or QUIT frees it all (the level, its
#   area), which a sanitizer build's leak check sees in these runs (its
#   other runs, ended by a fault or SIGKILL, free nothing at their end);
# - its log: a run killed in a level (SIGKILL) leaves the lines it logged.
# The signal follows what the program reports (signal_when.sh), not a time.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSIGNAL_WHEN=<signal_when.sh> -P run_ends.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)

set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)

# Two seconds into the level; in the pause menu; QUIT from the pause menu
# (Up wraps to its last line), yes, and a key for the exit text.
file(WRITE ${folder}/level.txt "wait level\n+2000 mark ready\n600000 up F12\n")
file(WRITE ${folder}/menu.txt "wait level\n+1000 tap Esc\nwait menu\n+500 mark ready\n600000 up F12\n")
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/level_quit_keys.txt ${folder}/quit.txt)
# The playback of QUIT: the key for the exit text, the first menu the
# user sees (the pause menu and the question play from the recording).
file(WRITE ${folder}/exit_text.txt "wait level\nwait menu\n+300 tap Enter\n")

# run(COMMAND...): runs headless on the virtual clock in the folder; sets
# status, out and err (with signal_when.sh's files) and log in the caller.
macro(run)
  e2e_run(${folder} 120 VURDA_VIRTUAL_CLOCK=1 ${ARGN})
endmacro()

foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(program ${CMAKE_MATCH_2})
  # how it ends|its key script|signal
  foreach(end "in a level|level.txt|TERM" "in the pause menu|menu.txt|INT" "by QUIT|quit.txt|-")
    string(REPLACE "|" ";" fields "${end}")
    list(GET fields 0 how)
    list(GET fields 1 keys)
    list(GET fields 2 signal)
    set(what "${name}'s recording ended ${how}")
    file(REMOVE ${folder}/run.rec)
    set(leaks ASAN_OPTIONS=detect_leaks=1:abort_on_error=1)
    if(signal STREQUAL "-")
      run(${leaks} VURDA_KEYS=${keys} ${program} -S -Rrun.rec world0)
    else()
      run(${leaks} VURDA_KEYS=${keys} SIGNAL=${signal}
        ${SH} ${SIGNAL_WHEN} stderr.txt "mark ready" ${program} -S -Rrun.rec world0)
    endif()
    string(FIND "${err}" "LeakSanitizer" leaked)
    if(NOT status EQUAL 0 OR NOT EXISTS ${folder}/run.rec OR NOT leaked EQUAL -1)
      message(FATAL_ERROR "${what}: the run ended with ${status}\n${err}\n${log}")
    endif()
    file(SIZE ${folder}/run.rec size)

    if(signal STREQUAL "-")
      run(VURDA_KEYS=exit_text.txt ${program} -S -Prun.rec world0)
      set(expected 0)
      set(ending "shutdown_exit:")
    else()
      run(${program} -S -Prun.rec world0)
      set(expected 1)
      set(ending "Sync error near file pos ${size}\n")
    endif()
    string(FIND "${log}" "Unable to read from record file!" short)
    string(FIND "${log}" "${ending}" ended)
    if(NOT status EQUAL expected OR NOT short EQUAL -1 OR ended EQUAL -1)
      message(FATAL_ERROR "${what}: its playback (${size} bytes) ended with ${status}, not "
        "${expected} after '${ending}'\n${err}\n${log}")
    endif()
  endforeach()
endforeach()

# SIGKILL two seconds into a level: the log holds what the run had logged.
foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  run(VURDA_KEYS=level.txt SIGNAL=KILL ${SH} ${SIGNAL_WHEN} stderr.txt "mark ready" ${CMAKE_MATCH_2} -S world0)
  string(FIND "${log}" "START LEVEL TEXT: world0\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CMAKE_MATCH_1} killed in a level left a log without its lines:\n${log}")
  endif()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
