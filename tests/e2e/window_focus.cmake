# winvurda in a window beside another client (Xvfb, xdotool) loses and
# regains the focus again and again while it plays gameover.rec cut a few
# seconds after its first death (in the lava) and the start again, in 16
# bits with videos on and 8 bits with them off: the game never ends
# through it (window_focus.sh drives one run on an X server of its own).
# cmake -DWINVURDA=<path> -DDATA=<data directory> -DWORK=<scratch>
#       -DSCRIPT=<window_focus.sh> -P window_focus.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/recording_frames.cmake)
find_program(SH sh REQUIRED)
find_program(XVFB Xvfb REQUIRED)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XWININFO xwininfo REQUIRED)
find_program(XMESSAGE xmessage REQUIRED)
find_program(HEAD head REQUIRED)

# The death's movie reads a key batch for each of its frames: the cut is
# at the start of the 61st frame after the death's, a few seconds after
# the start again.
set(recording ${DATA}/gameover.rec)
e2e_recording_movie_frame(${recording} 61 death cut)
# The mode line of vurda.cfg and the videos setting of each case.
# The shipped mode with videos on; 8 bits with them off.
foreach(case "R640x480x65536 0|ON" "R320x200x256 0|OFF")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 mode)
  list(GET fields 1 videos)
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "${mode}_${videos}")
  set(folder ${WORK}/${name})
  # The data as the game ships it, but for the case's mode line and videos.
  e2e_shipped_folder(${folder})
  file(READ ${folder}/vurda.cfg config)
  string(REGEX REPLACE "(^|\n)R[^\r\n]*" "\\1${mode}" config "${config}")
  string(REPLACE "FMV=ON" "FMV=${videos}" config "${config}")
  if(NOT config MATCHES "(^|\n)${mode}" OR NOT config MATCHES "FMV=${videos}")
    message(FATAL_ERROR "the shipped vurda.cfg has no mode line or FMV=ON:\n${config}")
  endif()
  file(WRITE ${folder}/vurda.cfg "${config}")
  execute_process(COMMAND ${HEAD} -c ${cut} ${recording} OUTPUT_FILE ${folder}/cut.rec RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${recording} could not be cut at byte ${cut}")
  endif()
  execute_process(COMMAND ${SH} ${SCRIPT} ${WINVURDA} ${folder}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "winvurda in a window, focus switched while it plays gameover.rec cut after its first death, ${mode}, videos ${videos}: "
      "${status}\n${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
