# A recording whose last bytes cannot be written: the game's QUIT (from
# the pause menu, yes) with a file size limit that the recording's final
# bytes, written at its close, go past. The run ends with status 1 and
# "Unable to write to record file!" in its log and on its error stream,
# as any failed write of the recording does.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -P record_full_disk.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)

set(folder ${WORK}/game)
e2e_game_folder(${folder} "world0 HALLS\r\n" world0.wpr exitmsg.bin)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/level_quit_keys.txt ${folder}/quit.txt)

foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(program ${CMAKE_MATCH_2})
  # The whole recording first, for its size.
  file(REMOVE ${folder}/run.rec)
  e2e_run(${folder} VURDA_VIRTUAL_CLOCK=1 VURDA_KEYS=quit.txt ${program} -S -Rrun.rec world0)
  if(NOT status EQUAL 0 OR NOT EXISTS ${folder}/run.rec)
    message(FATAL_ERROR "${name}'s recording to QUIT ended with ${status}\n${err}\n${log}")
  endif()
  file(SIZE ${folder}/run.rec size)
  # Blocks of 512 bytes below the whole file: the writes of whole buffers
  # before the last still fit, the rest goes out at the close and fails.
  math(EXPR blocks "(${size} - 1) / 512")
  file(REMOVE ${folder}/run.rec)
  # Lines, not ';': the arguments pass through CMake lists.
  e2e_run(${folder} VURDA_VIRTUAL_CLOCK=1 VURDA_KEYS=quit.txt
    ${SH} -c "trap '' XFSZ\nulimit -f ${blocks}\nexec \"$@\"" sh ${program} -S -Rrun.rec world0)
  string(FIND "${log}" "Unable to write to record file!" logged)
  string(FIND "${err}" "Unable to write to record file!" said)
  if(NOT status EQUAL 1 OR logged EQUAL -1 OR said EQUAL -1)
    message(FATAL_ERROR "${name}'s recording of ${size} bytes, limited to ${blocks} blocks, "
      "ended with ${status}\n${err}\n${log}")
  endif()
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
