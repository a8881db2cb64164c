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
set(recording nestkey.rec)
e2e_shipped_folder(${WORK})

# The recording's frames: a frame's records are its start ("SF", 6
# bytes), its key batches ("UK", 6 bytes and 6 a key event) and its end
# ("EF", 10 bytes). A movie inside the level reads a key batch for each
# of its frames, so the first frame with more than one batch plays the
# key's movie: movie_start is the offset of that frame's start,
# after_start the offset of the start of the 16th frame after it.
file(READ ${WORK}/${recording} hex HEX)
string(LENGTH "${hex}" hex_length)
set(at 8)
set(movie_frame "")
set(frame_start -1)
set(batches 0)
while(at LESS hex_length)
  string(SUBSTRING "${hex}" ${at} 4 tag)
  math(EXPR offset "${at} / 2")
  if(tag STREQUAL "5346")  # SF
    set(frame_start ${offset})
    set(batches 0)
    math(EXPR at "${at} + 12")
  elseif(tag STREQUAL "554b")  # UK
    # The event count, a little-endian 32-bit number.
    set(count "")
    foreach(byte 10 8 6 4)
      math(EXPR byte_at "${at} + ${byte}")
      string(SUBSTRING "${hex}" ${byte_at} 2 byte_hex)
      string(APPEND count ${byte_hex})
    endforeach()
    math(EXPR at "${at} + 12 + 0x${count} * 12")
    math(EXPR batches "${batches} + 1")
    if(batches EQUAL 2 AND frame_start GREATER -1 AND movie_frame STREQUAL "")
      set(movie_start ${frame_start})
      set(movie_frame found)
      set(frames_after 0)
    endif()
  elseif(tag STREQUAL "4546")  # EF
    math(EXPR at "${at} + 20")
    set(frame_start -1)
    if(movie_frame STREQUAL "found")
      math(EXPR frames_after "${frames_after} + 1")
      if(frames_after EQUAL 16)
        break()
      endif()
    endif()
  else()
    message(FATAL_ERROR "${recording}: no record at byte ${offset}")
  endif()
endwhile()
if(NOT movie_frame STREQUAL "found" OR NOT frames_after EQUAL 16)
  message(FATAL_ERROR "${recording} plays no movie inside its level followed by 15 frames")
endif()
math(EXPR after_start "${at} / 2")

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
