# Where frames of a recording (.rec) start, for the scripts that cut one
# short at a movie inside its level.
#
# e2e_recording_movie_frame(RECORDING FRAMES START_VAR AFTER_VAR): the
# byte offset in RECORDING where the first frame that plays a movie
# starts (START_VAR), and where the frame FRAMES frames after it starts
# (AFTER_VAR). A frame's records are its start ("SF", 6 bytes), its key
# batches ("UK", 6 bytes and 6 a key event) and its end ("EF", 10
# bytes); a movie inside the level reads a key batch for each of its
# frames, so the movie's frame is the first with more than one batch.
# A recording without such a frame, or with fewer frames after it, or a
# byte that starts no record, fails the script.
function(e2e_recording_movie_frame recording frames start_var after_var)
  file(READ ${recording} hex HEX)
  string(LENGTH "${hex}" hex_length)
  set(at 8)
  set(frame_start -1)
  set(batches 0)
  set(movie_start "")
  set(frames_after 0)
  while(at LESS hex_length)
    string(SUBSTRING "${hex}" ${at} 4 tag)
    math(EXPR offset "${at} / 2")
    if(tag STREQUAL "5346")  # SF
      if(NOT movie_start STREQUAL "" AND frames_after EQUAL frames)
        set(${start_var} ${movie_start} PARENT_SCOPE)
        set(${after_var} ${offset} PARENT_SCOPE)
        return()
      endif()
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
      if(batches EQUAL 2 AND movie_start STREQUAL "")
        set(movie_start ${frame_start})
      endif()
    elseif(tag STREQUAL "4546")  # EF
      math(EXPR at "${at} + 20")
      if(NOT movie_start STREQUAL "")
        math(EXPR frames_after "${frames_after} + 1")
      endif()
    else()
      message(FATAL_ERROR "${recording}: no record at byte ${offset}")
    endif()
  endwhile()
  # The recording may end with that frame's start.
  if(NOT movie_start STREQUAL "" AND frames_after EQUAL frames)
    math(EXPR offset "${hex_length} / 2")
    set(${start_var} ${movie_start} PARENT_SCOPE)
    set(${after_var} ${offset} PARENT_SCOPE)
    return()
  endif()
  message(FATAL_ERROR "${recording} plays no movie inside its level followed by ${frames} frames")
endfunction()
