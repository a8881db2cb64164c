# A movie played inside a level is not a slow frame of a playback: the
# playback keeps its view's size after it. nestkey.rec is played in the
# shipped data folder (640x480, movies on) headless on the virtual clock,
# cut short once where the frame that plays the key's movie starts and
# once half a second of frames after it; each playback ends at its cut
# ("Sync error near file pos <cut>") and leaves the last frame it showed.
# Both show the view at the shipped size (310 rows high): a playback that
# took the movie's seconds for one slow frame shrinks it to 250 rows.
# cmake -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch>
#       -DGOLDEN=<golden PNGs, @ for before or after> -P movie_view.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/recording_frames.cmake)
set(recording nestkey.rec)
e2e_shipped_folder(${WORK})

# Where the frame that plays the key's movie starts, and where the 16th
# frame after it starts.
e2e_recording_movie_frame(${WORK}/${recording} 16 movie_start after_start)

find_program(HEAD head REQUIRED)
foreach(cut "before|${movie_start}" "after|${after_start}")
  string(REPLACE "|" ";" fields "${cut}")
  list(GET fields 0 when)
  list(GET fields 1 size)
  execute_process(COMMAND ${HEAD} -c ${size} ${recording} WORKING_DIRECTORY ${WORK}
    OUTPUT_FILE ${WORK}/cut.rec RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${recording} could not be cut at byte ${size}")
  endif()
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${WORK} SCREENSHOT ${WORK}/${when}.png VIRTUAL_CLOCK STATUS 1
    ARGS -Pcut.rec -Wdepths.wpr depths)
  string(FIND "${log}" "Sync error near file pos ${size}\n" ended)
  if(ended EQUAL -1)
    message(FATAL_ERROR "the playback ${when} the key's movie did not end at its cut (byte ${size})\n${log}")
  endif()
  string(REPLACE "@" ${when} golden ${GOLDEN})
  e2e_expect_golden(${WORK}/${when}.png ${golden})
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
