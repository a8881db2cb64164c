# One demo recording played headless on the virtual clock, from the level's
# start to its end: the level must end through its own end (the tally is
# shown), with no fatal error, on the golden picture. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DRECORDING=<.rec of the data directory> -DLEVEL=<level> -DWORLDS=<the
# world list's one line> -DGOLDEN=<golden PNG>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name main.wpr ${LEVEL}.wpr ${RECORDING})
  file(COPY ${DATA}/${name} DESTINATION ${WORK})
endforeach()
# The movies: the intro, the level's start and end, the final one.
file(GLOB movies ${DATA}/*.FLC)
file(COPY ${movies} DESTINATION ${WORK})
# One world: no player shell, and the program ends after the tally. A
# 256-colour screen keeps the run short.
file(WRITE ${WORK}/vurda.gam "${WORLDS}\r\n")
file(WRITE ${WORK}/vurda.cfg "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n")
# Nothing is typed; a late event keeps the run from ending as one that
# waits for keys before the recording has played.
file(WRITE ${WORK}/idle.txt "600000 up F12\n")

execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1
    VURDA_KEYS=${WORK}/idle.txt VURDA_SCREENSHOT=${WORK}/last.png ${VURDA} -P${RECORDING} -S ${LEVEL}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT 100
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "")
if(EXISTS ${WORK}/errfile.txt)
  file(READ ${WORK}/errfile.txt log)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vurda ended with ${status}\n${err}\n${log}")
endif()
foreach(line "START LEVEL TEXT: ${LEVEL}")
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
