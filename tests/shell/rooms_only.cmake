# The demo world's data with the first level's rooms but without their
# objects, so that a run shows the rooms alone: the room files lose their
# OBJECT commands and OBJECTS lists. Script mode: -DDATA=<data directory>
# -DOUT=<directory to fill> -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(MAKE_DIRECTORY ${OUT})
shipped_data_copy(${OUT} main.wpr vurda.gam vurda.cfg)
set(members ${OUT}/members)
file(REMOVE_RECURSE ${members})
file(MAKE_DIRECTORY ${members})
shipped_data_file(archive world0.wpr)
execute_process(COMMAND ${WPRPACK} extract ${archive} ${members} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wprpack extract failed")
endif()
file(GLOB room_files ${members}/*.RAT)
foreach(file ${room_files})
  file(READ ${file} text)
  string(REGEX REPLACE "OBJECTS {.*" "" text "${text}")
  string(REGEX REPLACE "[ \t]*\\? OBJECT [^\r\n]*\r?\n" "" text "${text}")
  # file(READ) drops the carriage returns; the game's reader needs them.
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${file} "${text}")
endforeach()
file(GLOB member_files RELATIVE ${members} ${members}/*)
execute_process(COMMAND ${WPRPACK} create ${OUT}/world0.wpr ${member_files}
  WORKING_DIRECTORY ${members} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wprpack create failed")
endif()
file(REMOVE_RECURSE ${members})
