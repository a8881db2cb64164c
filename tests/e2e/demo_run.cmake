# One demo recording played headless on the virtual clock, from the level's
# start to its end: the level must end through its own end (the tally is
# shown), with no fatal error, in its last room, on the golden picture.
# Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DRECORDING=<.rec of the data directory>
# -DARCHIVE=<world archive> -DLEVEL=<level> -DWORLDS=<the world list's one
# line> -DEND_ROOM=<the camera's room at the end> -DTIMING=<timed or
# untimed> -DGOLDEN=<golden PNG>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
# One world: no player shell, and the program ends after the tally.
e2e_game_folder(${WORK} "${WORLDS}\r\n" ${ARCHIVE} ${RECORDING})
# Nothing is typed; a late event keeps the run from ending as one that
# waits for keys before the recording has played.
file(WRITE ${WORK}/idle.txt "600000 up F12\n")
e2e_run_vurda(${WORK} ${WORK}/idle.txt -P${RECORDING} -S -W${ARCHIVE} ${LEVEL})
# An untimed level announces itself; the normal exit's dump names the
# camera's room.
set(lines "shutdown_exit:" "\n${END_ROOM} N:")
if(TIMING STREQUAL "untimed")
  list(APPEND lines "START LEVEL TEXT: ${LEVEL}")
endif()
foreach(line ${lines})
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${line}'\n${log}")
  endif()
endforeach()

file(SHA256 ${WORK}/last.png hash)
if("$ENV{VURDA_UPDATE_GOLDENS}" STREQUAL "1")
  file(COPY_FILE ${WORK}/last.png ${GOLDEN})
  message(STATUS "wrote ${GOLDEN}")
elseif(NOT EXISTS ${GOLDEN})
  message(FATAL_ERROR "no golden ${GOLDEN}: run with VURDA_UPDATE_GOLDENS=1 and look at it")
else()
  file(SHA256 ${GOLDEN} golden_hash)
  if(NOT hash STREQUAL golden_hash)
    message(FATAL_ERROR "the last frame differs from ${GOLDEN} (see ${WORK}/last.png)")
  endif()
endif()
