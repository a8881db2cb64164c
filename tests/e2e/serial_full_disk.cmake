# winvurda -ds with a serial file (VURDA_SERIAL) that cannot take the
# trace line of the game's own QUIT (a file-size limit just below it,
# SIGXFSZ ignored, as a full disk would do): a fatal error during the
# game's end. The run ends with the fatal box's line, "debug_string:
# WriteFile Failed (1D)" in the log and status 1, and no exit text
# follows (headless the "Zandaroth" box's text on standard error).
# cmake -DWINVURDA=<path> -DDATA=<data directory> -DWORK=<scratch>
#       -P serial_full_disk.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
find_program(PRLIMIT prlimit REQUIRED)

set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/level_quit_keys.txt ${folder}/quit.txt)

# run(LIMIT): the level and its QUIT with the serial channel on, under a
# file-size limit of LIMIT bytes ("unlimited": none). The limit holds for
# every file the run writes, so its log goes to standard output through
# errfile.txt made a link to it (a pipe has no size limit). Sets status,
# out (the log) and err in the caller.
function(run limit)
  file(REMOVE ${folder}/errfile.txt ${folder}/serial.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 VURDA_VIRTUAL_CLOCK=1
      VURDA_KEYS=quit.txt VURDA_SERIAL=serial.txt
      # Lines, not ';': the arguments pass through CMake lists.
      ${SH} -c "trap '' XFSZ\nln -s /dev/stdout errfile.txt\nexec ${PRLIMIT} --fsize=${limit} \"$@\""
      sh ${WINVURDA} -S -ds world0
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Without a limit: the QUIT's trace line and the exit text, for where the
# quit's line begins in the serial file.
run(unlimited)
set(serial "")
if(EXISTS ${folder}/serial.txt)
  file(READ ${folder}/serial.txt serial)
endif()
string(FIND "${serial}" "exit: \n" quit_line)
string(FIND "${err}" "[Zandaroth] " exit_text)
if(NOT status EQUAL 0 OR quit_line EQUAL -1 OR exit_text EQUAL -1)
  message(FATAL_ERROR "winvurda -ds to its QUIT ended with ${status}, serial file:\n"
    "${serial}\n${err}\n${out}")
endif()

# The serial file holds everything before the QUIT's line, not one byte
# of it.
run(${quit_line})
string(FIND "${out}" "shutdown_exit:  (1)\n" quit)
string(FIND "${out}" "debug_string: WriteFile Failed (1D)\nExitProgram: 1\n" logged)
string(FIND "${err}" "[debug_string] WriteFile Failed (1D)\n" boxed)
string(FIND "${err}" "[Zandaroth] " exit_text)
if(NOT status EQUAL 1 OR quit EQUAL -1 OR logged EQUAL -1 OR boxed EQUAL -1 OR NOT exit_text EQUAL -1)
  message(FATAL_ERROR "winvurda -ds with the serial file limited to ${quit_line} bytes ended with "
    "${status}, without the fatal box and its log line after QUIT, or with the exit text\n${err}\n${out}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
