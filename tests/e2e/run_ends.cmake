# What a game run leaves however it ends, in the programs as built:
# - its recording ends on a whole frame: a quit request (SIGTERM, a
#   hang-up's SIGHUP, or Ctrl-C as SIGINT; a closed window asks the same)
#   in a level or in the pause menu, a headless run's key script that has
#   ended there (status 3), a fatal error inside a frame, or the game's
#   own QUIT (also after a No to RESTART? and to QUIT?, and play after
#   it). The playback plays every frame the file holds and never runs
#   out inside one ("Unable to read from record file!"): after any end
#   but QUIT it stops where the next frame would start, at the file's end
#   ("Sync error near file pos <size>"); after QUIT it quits as the
#   recorded run did, its questions answered as there, with the camera
#   where the recorded run left it;
# - what it holds: a quit request or QUIT frees it all (the level, its
#   area), which a sanitizer build's leak check sees in those runs (the
#   others, ended by the key script's end, a fault or SIGKILL, free
#   nothing at their end);
# - its log: after a quit request it holds the game's end as after its
#   quit, and ends with a whole line; a run killed in a level (SIGKILL)
#   leaves the lines it logged.
# The signal follows what the program reports (signal_when.sh), not a time.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSIGNAL_WHEN=<signal_when.sh> -DWPRPACK=<archive tool> -P run_ends.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)

set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)

# Two seconds into the level; in the pause menu; QUIT from the pause menu
# (Up wraps to its last line), yes, and a key for the exit text.
file(WRITE ${folder}/level.txt "wait level\n+2000 mark ready\n600000 up F12\n")
file(WRITE ${folder}/menu.txt "wait level\n+1000 tap Esc\nwait menu\n+500 mark ready\n600000 up F12\n")
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/level_quit_keys.txt ${folder}/quit.txt)
# The key script ends two seconds into the level, or in the pause menu.
file(WRITE ${folder}/script_level.txt "wait level\n+500 down Up\n+1500 up Up\n")
file(WRITE ${folder}/script_menu.txt "wait level\n+1000 tap Esc\nwait menu\n+500 tap Down\n")
# RESTART? and QUIT? answered No in the pause menu (Up wraps to QUIT, one
# more to RESTART), play on to walk a few steps, then QUIT, yes.
string(CONCAT no_keys "wait level\n+1000 tap Esc\nwait menu\n+300 tap Up\n+300 tap Up\n+300 tap Enter\n"
  "wait menu\n+300 tap N\nwait menu\n+300 tap Down\n+300 tap Enter\nwait menu\n+300 tap N\n"
  "wait menu\n+300 tap Esc\n+500 down Up\n+2000 up Up\n+300 tap Esc\nwait menu\n+300 tap Up\n"
  "+300 tap Enter\nwait menu\n+300 tap Y\nwait menu\n+300 tap Enter\n")
file(WRITE ${folder}/no.txt "${no_keys}")
# The playback of QUIT: the key for the exit text, the first menu the
# user sees (the pause menu and the question play from the recording).
file(WRITE ${folder}/exit_text.txt "wait level\nwait menu\n+300 tap Enter\n")

# run(COMMAND...): runs headless on the virtual clock in the folder; sets
# status, out and err (with signal_when.sh's files) and log in the caller.
macro(run)
  e2e_run(${folder} VURDA_VIRTUAL_CLOCK=1 ${ARGN})
endmacro()

foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(program ${CMAKE_MATCH_2})
  # how it ends|its key script|signal|the recorded run's status
  foreach(end "in a level|level.txt|TERM|0" "in a level by a hang-up|level.txt|HUP|0"
      "in the pause menu|menu.txt|INT|0" "by QUIT|quit.txt|-|0"
      "by QUIT after No to RESTART? and QUIT?|no.txt|-|0"
      "by its key script's end in a level|script_level.txt|-|3"
      "by its key script's end in the pause menu|script_menu.txt|-|3")
    string(REPLACE "|" ";" fields "${end}")
    list(GET fields 0 how)
    list(GET fields 1 keys)
    list(GET fields 2 signal)
    list(GET fields 3 recorded_status)
    set(what "${name}'s recording ended ${how}")
    file(REMOVE ${folder}/run.rec)
    set(leaks)
    if(recorded_status EQUAL 0)
      set(leaks ASAN_OPTIONS=detect_leaks=1:abort_on_error=1)
    endif()
    if(signal STREQUAL "-")
      run(${leaks} VURDA_KEYS=${keys} ${program} -S -Rrun.rec world0)
    else()
      run(${leaks} VURDA_KEYS=${keys} SIGNAL=${signal}
        ${SH} ${SIGNAL_WHEN} stderr.txt "mark ready" ${program} -S -Rrun.rec world0)
    endif()
    string(FIND "${err}" "LeakSanitizer" leaked)
    if(NOT status EQUAL recorded_status OR NOT EXISTS ${folder}/run.rec OR NOT leaked EQUAL -1)
      message(FATAL_ERROR "${what}: the run ended with ${status}\n${err}\n${log}")
    endif()
    if(NOT signal STREQUAL "-" AND (NOT log MATCHES "\nvurda_deinit\n" OR NOT log MATCHES "\n$"))
      message(FATAL_ERROR "${what}: its log does not hold the game's end, or ends inside a line\n${log}")
    endif()
    file(SIZE ${folder}/run.rec size)
    # Where the camera was when QUIT ended the level (the log's dump).
    string(REGEX MATCH "\n [^\n]* r:[^\n]*\n" recorded_camera "${log}")

    if(how MATCHES "^by QUIT")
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
    string(REGEX MATCH "\n [^\n]* r:[^\n]*\n" played_camera "${log}")
    if(how MATCHES "^by QUIT" AND (recorded_camera STREQUAL "" OR NOT played_camera STREQUAL recorded_camera))
      message(FATAL_ERROR "${what}: its playback left the camera at '${played_camera}', the run at "
        "'${recorded_camera}'\n${log}")
    endif()
  endforeach()
endforeach()

# A fatal error inside a frame: grotto walked into its end room, whose
# closing movie's list names no movie ("fli_play: FLM file with no
# FLIC", a main.wpr made so). The recording is played back with the
# archive as it ships, which plays the level on past that frame.
set(fatal ${WORK}/fatal)
e2e_game_folder(${fatal} "grotto GROTTO bonus1 0 0\r\n" grotto.wpr)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/movies_off_keys.txt ${fatal}/walk.txt)
shipped_data_file(shipped_main main.wpr)
execute_process(COMMAND ${WPRPACK} extract ${shipped_main} ${fatal}/members RESULT_VARIABLE status OUTPUT_QUIET)
file(WRITE ${fatal}/members/lvend.flm "DELAY 1.0\r\nVOLUME 1.0\r\n")
file(GLOB members RELATIVE ${fatal}/members ${fatal}/members/*)
execute_process(COMMAND ${WPRPACK} create ${fatal}/damaged.wpr ${members} WORKING_DIRECTORY ${fatal}/members
  RESULT_VARIABLE packed OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT packed EQUAL 0)
  message(FATAL_ERROR "wprpack could not make the damaged main.wpr")
endif()
foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(what "${CMAKE_MATCH_1}'s recording ended by a fatal error")
  file(REMOVE ${fatal}/run.rec)
  file(COPY_FILE ${fatal}/damaged.wpr ${fatal}/main.wpr)
  e2e_run(${fatal} VURDA_VIRTUAL_CLOCK=1 VURDA_KEYS=walk.txt ${CMAKE_MATCH_2} -S -Rrun.rec -Wgrotto.wpr grotto)
  string(FIND "${log}" "fli_play: FLM file with no FLIC" said)
  if(NOT status EQUAL 1 OR said EQUAL -1 OR NOT EXISTS ${fatal}/run.rec)
    message(FATAL_ERROR "${what}: the run ended with ${status}\n${err}\n${log}")
  endif()
  file(SIZE ${fatal}/run.rec size)
  file(COPY_FILE ${shipped_main} ${fatal}/main.wpr)
  e2e_run(${fatal} VURDA_VIRTUAL_CLOCK=1 ${CMAKE_MATCH_2} -S -Prun.rec -Wgrotto.wpr grotto)
  string(FIND "${log}" "Unable to read from record file!" short)
  string(FIND "${log}" "Sync error near file pos ${size}\n" ended)
  if(NOT status EQUAL 1 OR NOT short EQUAL -1 OR ended EQUAL -1)
    message(FATAL_ERROR "${what}: its playback (${size} bytes) ended with ${status}, not at the file's "
      "end\n${err}\n${log}")
  endif()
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
