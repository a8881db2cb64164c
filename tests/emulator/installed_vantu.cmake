# Installs the build into a fresh prefix and starts the installed vantu
# from a folder without its images: it finds them in the prefix's data
# folder and quits on F3 with its screenshot.
# cmake -DBUILD=<build dir> -DPREFIX=<prefix> -DELSEWHERE=<folder> -DKEYS=<script>
#       -DWITH_DATA=<ON|OFF> -P installed_vantu.cmake
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE})
file(MAKE_DIRECTORY ${ELSEWHERE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
set(expected bin/vantu bin/wprpack share/vurda/os.obj share/vurda/m.bin)
if(WITH_DATA)
  list(APPEND expected share/vurda/main.wpr share/vurda/world0.wpr share/vurda/vurda.gam)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "cmake --install did not install ${file}")
  endif()
endforeach()

foreach(name DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER VURDA_HEADLESS VURDA_AUDIO_WAV VURDA_JOYSTICK)
  unset(ENV{${name}})
endforeach()
set(ENV{VURDA_VIRTUAL_CLOCK} 1)
set(ENV{VURDA_KEYS} ${KEYS})
set(ENV{VURDA_SCREENSHOT} shot.png)  # relative: the folder vantu starts in
execute_process(COMMAND ${PREFIX}/bin/vantu WORKING_DIRECTORY ${ELSEWHERE}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed vantu ended with ${status}: ${errors}")
endif()
if(NOT EXISTS ${ELSEWHERE}/shot.png)
  message(FATAL_ERROR "the installed vantu left no screenshot in the folder it started in")
endif()
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE})
