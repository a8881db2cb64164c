# VURDA_HEADLESS=0 asks for the program to be shown; where it cannot be,
# each program ends at once with status 1 and a message that says why,
# rather than running where nobody sees it: no display for the games'
# window, a video driver that shows nothing, SDL's reason when its video
# cannot start, no terminal for vconfig's text screen. The programs run
# without a terminal (setsid, standard input from /dev/null) in a copy of the data as it ships; the time-out
# only keeps a program that runs on from holding the test for ever.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -P no_window.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SETSID setsid REQUIRED)
e2e_shipped_folder(${WORK})

set(no_display "there is no display to show it on \\(neither DISPLAY nor WAYLAND_DISPLAY is set\\)")
set(no_terminal "for the text screen in the terminal, but the program was started without a terminal")
# program|environment (comma-separated, "-": none)|message after "VURDA_HEADLESS=0 asks "
set(runs "vurda|-|for a window, but ${no_display}"
         "winvurda|-|for a window, but ${no_display}"
         "vantu|-|for a window, but ${no_display}"
         "vconfig|-|${no_terminal}"
         "vconfig|DISPLAY=:99|${no_terminal}"
         "vurda|DISPLAY=:99,SDL_VIDEODRIVER=offscreen|for a window, but SDL_VIDEODRIVER=offscreen shows none"
         "vantu|DISPLAY=:99,SDL_VIDEODRIVER=dummy|for a window, but SDL_VIDEODRIVER=dummy shows none"
         "winvurda|DISPLAY=:99,SDL_VIDEODRIVER=nosuch|for a window, but SDL cannot start its video on DISPLAY=:99 \\(nosuch not available\\)")
foreach(run ${runs})
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 name)
  list(GET fields 1 settings)
  list(GET fields 2 message)
  e2e_program(program ${name})
  if(NOT program)
    continue()
  endif()
  set(env VURDA_HEADLESS=0)
  if(NOT settings STREQUAL "-")
    string(REPLACE "," ";" settings "${settings}")
    list(APPEND env ${settings})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
      --unset=VURDA_KEYS ${env} ${SETSID} -w ${program}
    WORKING_DIRECTORY ${WORK} INPUT_FILE /dev/null RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "1" OR NOT err MATCHES "host: VURDA_HEADLESS=0 asks ${message}\n")
    message(FATAL_ERROR "${name} with VURDA_HEADLESS=0 and ${env}: status ${status}, not 1 with "
      "'VURDA_HEADLESS=0 asks ${message}'\n${err}")
  endif()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
