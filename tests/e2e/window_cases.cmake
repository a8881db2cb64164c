# Runs a window script once per case "program|first|second", each in a
# game folder of its own: `${SH} ${SCRIPT} <program> <folder> <first>
# <second>`. A case whose program was not built is left out; a failed one
# ends the test with `what` and the script's output, and keeps its
# folder; a passed one leaves the script's standard output (what it
# measured) in the test's log. When all pass, WORK is removed.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XWININFO xwininfo REQUIRED)

# vantu's images, which a script puts in vantu's folder (VANTU_IMAGES):
# there it keeps its files, as the build's data folder is not another
# user's.
set(images)
foreach(name os.obj m.bin host.txt)
  shipped_data_file(path ${name})
  list(APPEND images ${path})
endforeach()
string(REPLACE ";" " " images "${images}")
set(ENV{VANTU_IMAGES} "${images}")

function(window_cases_run what)
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 first)
    list(GET fields 2 second)
    e2e_program(program ${name})
    if(program STREQUAL "")
      continue()
    endif()
    set(folder ${WORK}/${name}_${first}_${second})
    e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
    execute_process(COMMAND ${SH} ${SCRIPT} ${program} ${folder} ${first} ${second}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name} in a window, ${what}: ${first}, ${second}: ${status}\n${out}${err}")
    endif()
    if(out)
      message(STATUS "${out}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${WORK})
endfunction()
