# Installs the build into a fresh prefix and starts each installed program
# headless from a folder without its data: each finds its files in the
# prefix's data folder. The games play the demo recording of world 0 to
# its end without a key script (vurda then waits for keys in vain: status
# 3, not a fatal end's 1; winvurda ends as its window closes: 0); vconfig
# leaves through Esc (0); vantu quits on F3 (0); each graphics program
# leaves its screenshot in the folder it started in.
# cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DPREFIX=<prefix> -DELSEWHERE=<folder>
#       -DVANTU_KEYS=<script> -DWITH_DATA=<ON|OFF> -DWITH_EMULATOR=<ON|OFF>
#       -P installed_programs.cmake
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE})
file(MAKE_DIRECTORY ${ELSEWHERE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

# The settings that playing rewrites in the build's data folder are
# installed as the build made them.
if(WITH_DATA)
  foreach(file vurda.cfg vurda.gam)
    file(READ ${SOURCE}/content/main/${file} made)
    file(READ ${PREFIX}/share/vurda/${file} installed)
    if(NOT made STREQUAL installed)
      message(FATAL_ERROR "the installed ${file} is not the one the build made:\n${installed}")
    endif()
  endforeach()
endif()

# program|arguments|key script|status|data file it must find ("-": none)
set(runs)
set(data share/vurda)
if(WITH_DATA)
  file(WRITE ${ELSEWHERE}/esc.txt "1000 tap Esc\n3000 tap Esc\n5000 tap Enter\n")
  list(APPEND runs "vurda|-Pworld0.rec -S world0|-|3|world0.rec"
                   "winvurda|-Pworld0.rec -S world0|-|0|world0.rec"
                   "vconfig|-|${ELSEWHERE}/esc.txt|0|MSSDRVR0.LST")
endif()
if(WITH_EMULATOR)
  list(APPEND runs "vantu|-|${VANTU_KEYS}|0|os.obj")
endif()

foreach(name DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER VURDA_AUDIO_WAV VURDA_JOYSTICK)
  unset(ENV{${name}})
endforeach()
set(ENV{VURDA_HEADLESS} 1)
set(ENV{VURDA_VIRTUAL_CLOCK} 1)
foreach(run ${runs})
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 program)
  list(GET fields 1 arguments)
  list(GET fields 2 keys)
  list(GET fields 3 expected)
  list(GET fields 4 marker)
  if(arguments STREQUAL "-")
    set(arguments "")
  endif()
  separate_arguments(arguments)
  foreach(file bin/${program} ${data}/${marker})
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "cmake --install did not install ${file}")
    endif()
  endforeach()
  if(NOT keys STREQUAL "-")
    set(ENV{VURDA_KEYS} ${keys})
  else()
    unset(ENV{VURDA_KEYS})
  endif()
  # relative: the folder the program starts in; vconfig shows only text
  set(shot ${program}.png)
  if(program STREQUAL "vconfig")
    set(shot "")
  endif()
  set(ENV{VURDA_SCREENSHOT} "${shot}")
  execute_process(COMMAND ${PREFIX}/bin/${program} ${arguments} WORKING_DIRECTORY ${ELSEWHERE}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output TIMEOUT 120)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "the installed ${program} ended with ${status}, not ${expected}: ${errors}${output}")
  endif()
  if(shot AND NOT EXISTS ${ELSEWHERE}/${shot})
    message(FATAL_ERROR "the installed ${program} left no screenshot in the folder it started in")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE})
