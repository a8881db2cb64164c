# Recording names the game does not keep (20 characters or more): -R
# makes no recording and -P plays live, and either says why on standard
# error ("record file too long, ignored: NAME", "playback file ...") as
# well as in the log. The run itself goes on as without the switch: the
# level, its QUIT, status 0.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -P long_names.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/level_quit_keys.txt ${folder}/quit.txt)
file(MAKE_DIRECTORY ${folder}/recordings)

foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(program ${CMAKE_MATCH_2})
  # switch|name|what the line calls it
  foreach(case "R|recording_run_01.rec|record file" "P|recordings/world0.rec|playback file")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 switch)
    list(GET fields 1 file)
    list(GET fields 2 what)
    set(line "${what} too long, ignored: ${file}")
    # The file is there: a live game comes from the refused name alone.
    file(WRITE ${folder}/recordings/world0.rec "")
    file(REMOVE ${folder}/recording_run_01.rec)
    e2e_run(${folder} VURDA_VIRTUAL_CLOCK=1 VURDA_KEYS=quit.txt ${program} -S -${switch}${file} world0)
    string(FIND "${err}" "${line}\n" said)
    string(FIND "${log}" "${line}\n" logged)
    string(FIND "${log}" "shutdown_exit:" quit)
    if(NOT status EQUAL 0 OR said EQUAL -1 OR logged EQUAL -1 OR quit EQUAL -1)
      message(FATAL_ERROR "${name} -${switch}${file}: ended with ${status}, "
        "without '${line}' on standard error and in the log, or without its QUIT\n${err}\n${log}")
    endif()
    if(EXISTS ${folder}/recording_run_01.rec)
      message(FATAL_ERROR "${name} -${switch}${file} made a recording")
    endif()
  endforeach()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
