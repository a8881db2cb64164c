# One recording format in both games: a recording of the demo world's
# first level made with one program plays back in the other to the same
# end, and the other way round. The end is the last picture and the
# camera's room and position that the quit writes to the log. Run by ctest
# with -DVURDA=<DOS game> -DWINVURDA=<Windows game> -DDATA=<data
# directory> -DWORK=<scratch directory> -DKEYS=<key script of the
# recordings> -DIDLE=<key script of the playbacks> -DWPRPACK=<archive tool>
# -DROOMS_ONLY=<script that packs the level's rooms alone>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${DATA} -DOUT=${WORK} -DWPRPACK=${WPRPACK}
  -P ${ROOMS_ONLY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the level's rooms could not be packed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)

# Runs a program headless; sets <label>_end to the picture's hash and the
# camera lines of the log.
function(run_game label program args env)
  vurda_headless_run(PROGRAM ${program} FOLDER ${WORK} SCREENSHOT ${WORK}/${label}.png LABEL ${label}
    ENV ${env} ARGS ${args})
  file(SHA256 ${WORK}/${label}.png hash)
  # Only the DOS game probes its memory at start-up.
  string(FIND "${log}" "max malloc()able is" probe)
  if("${program}" STREQUAL "${WINVURDA}" AND NOT probe EQUAL -1)
    message(FATAL_ERROR "${label}: the Windows game probed its memory\n${log}")
  elseif(NOT "${program}" STREQUAL "${WINVURDA}" AND probe EQUAL -1)
    message(FATAL_ERROR "${label}: the DOS game did not probe its memory\n${log}")
  endif()
  # The room dump after the quit, without its pointers.
  string(FIND "${log}" "ROOM BOUNDS(world coords)" start)
  if(start LESS 0)
    message(FATAL_ERROR "${label}: no room dump in the log\n${log}")
  endif()
  string(SUBSTRING "${log}" ${start} -1 dump)
  string(FIND "${dump}" "vurda_deinit" stop)
  string(SUBSTRING "${dump}" 0 ${stop} dump)
  set(${label}_end "${hash}\n${dump}" PARENT_SCOPE)
endfunction()

foreach(recorder vurda winvurda)
  if(recorder STREQUAL "vurda")
    set(program ${VURDA})
  else()
    set(program ${WINVURDA})
  endif()
  # The recording runs on the real clock, so that its key script's times
  # are spent in frames; the playbacks take their frame times from it.
  run_game(${recorder}_record ${program} "-R${recorder}.rec;world0" "VURDA_KEYS=${KEYS}")
  run_game(${recorder}_in_vurda ${VURDA} "-P${recorder}.rec;world0"
    "VURDA_VIRTUAL_CLOCK=1;VURDA_KEYS=${IDLE}")
  run_game(${recorder}_in_winvurda ${WINVURDA} "-P${recorder}.rec;world0"
    "VURDA_VIRTUAL_CLOCK=1;VURDA_KEYS=${IDLE}")
  if(NOT ${recorder}_in_vurda_end STREQUAL ${recorder}_in_winvurda_end)
    message(FATAL_ERROR "a recording made with ${recorder} ended differently:\n"
      "vurda:\n${${recorder}_in_vurda_end}\nwinvurda:\n${${recorder}_in_winvurda_end}")
  endif()
  message(STATUS "${recorder}'s recording ends alike in both:\n${${recorder}_in_vurda_end}")
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
