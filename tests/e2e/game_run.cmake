# What the end-to-end scripts share: a fresh folder with the game's data
# and a world list, the programs a script is given, and headless runs in
# the folder (of vurda on the virtual clock, or of any command).
# The data is always the build's, whatever playing left in ${DATA}.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)

# e2e_game_folder(FOLDER WORLD_LIST FILE...): the main archive, the loose
# compressed files, the movies and the named files of the shipped data,
# the world list's lines, and a vurda.cfg with a 256-colour screen (a
# short run) and movies on.
function(e2e_game_folder folder worlds)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  shipped_data_copy(${folder} main.wpr ${ARGN})
  # The resources shipped beside the archives (a name ending in '_'), and
  # the movies: the intro, the level's start and end, the final one.
  shipped_data_files(shipped)
  list(FILTER shipped INCLUDE REGEX "(_|\\.FL[CI])$")
  file(COPY ${shipped} DESTINATION ${folder})
  file(WRITE ${folder}/vurda.gam "${worlds}")
  file(WRITE ${folder}/vurda.cfg "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n")
endfunction()

# e2e_shipped_folder(FOLDER): a fresh folder with the data as the game
# ships it (what an install puts in its data folder).
function(e2e_shipped_folder folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  shipped_data_copy(${folder})
endfunction()

# e2e_expect_no_loose_made(FOLDER): the game wrote no loose compressed
# file (a name ending in '_') into the folder: every one there is shipped
# as the build made it.
function(e2e_expect_no_loose_made folder)
  file(GLOB found RELATIVE ${folder} ${folder}/*_)
  shipped_data_files(files)
  foreach(name ${found})
    set(shipped "")
    foreach(path ${files})
      get_filename_component(file_name ${path} NAME)
      if(file_name STREQUAL name)
        set(shipped ${path})
      endif()
    endforeach()
    if(NOT shipped)
      message(FATAL_ERROR "the game wrote the loose compressed file ${name} into ${folder}")
    endif()
    file(SHA256 ${shipped} shipped_hash)
    file(SHA256 ${folder}/${name} hash)
    if(NOT hash STREQUAL shipped_hash)
      message(FATAL_ERROR "the game rewrote the loose compressed file ${name} in ${folder}")
    endif()
  endforeach()
endfunction()

# e2e_program(VAR NAME): the path that ${PROGRAMS} (NAME=PATH;...) gives
# the program NAME, or "" where it names none.
function(e2e_program var name)
  set(program "")
  foreach(entry ${PROGRAMS})
    if(entry MATCHES "^${name}=(.*)$")
      set(program ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${var} "${program}" PARENT_SCOPE)
endfunction()

# e2e_run(FOLDER [VARIABLE=VALUE...] COMMAND...): runs COMMAND headless
# in FOLDER with the settings until it ends (TEST_WAIT at most); sets
# status, out and err (with signal_when.sh's stdout.txt and stderr.txt)
# and log (the run's errfile.txt) in the caller.
function(e2e_run folder)
  file(REMOVE ${folder}/errfile.txt ${folder}/stdout.txt ${folder}/stderr.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_HEADLESS=1 ${ARGN}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  foreach(name stdout stderr errfile)
    set(${name} "")
    if(EXISTS ${folder}/${name}.txt)
      file(READ ${folder}/${name}.txt ${name})
    endif()
  endforeach()
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}${stdout}" PARENT_SCOPE)
  set(err "${err}${stderr}" PARENT_SCOPE)
  set(log "${errfile}" PARENT_SCOPE)
endfunction()

# e2e_exit_text(VAR SOURCE): the exit text's lines as its source file
# gives them (comments left out).
function(e2e_exit_text var source_file)
  file(READ ${source_file} source)
  string(REPLACE "\r" "" source "\n${source}")
  string(REGEX REPLACE "\n#[^\n]*" "" source "${source}")
  string(REGEX REPLACE "^\n" "" source "${source}")
  set(${var} "${source}" PARENT_SCOPE)
endfunction()

# e2e_expect_exit_text_shown(SHOWN SOURCE): the saved text screen SHOWN
# is vurda's exit text from the top row of a fresh text screen; the rows
# below stay blank.
function(e2e_expect_exit_text_shown shown_file source_file)
  e2e_exit_text(text ${source_file})
  set(shown "")
  if(EXISTS ${shown_file})
    file(READ ${shown_file} shown)
  endif()
  string(FIND "${shown}" "${text}" at)
  set(rest "")
  if(at EQUAL 0)
    string(LENGTH "${text}" length)
    string(SUBSTRING "${shown}" ${length} -1 rest)
  endif()
  if(NOT at EQUAL 0 OR rest MATCHES "[^\n]")
    message(FATAL_ERROR "vurda's last text screen is not the exit text:\n${shown}")
  endif()
endfunction()

# e2e_run_vurda(FOLDER KEYS ARG...): runs ${VURDA} there on the virtual
# clock with the key script KEYS, the last picture kept as FOLDER/last.png;
# a status other than 0 fails the test. Sets `log` to the run's errfile.txt.
function(e2e_run_vurda folder keys)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} SCREENSHOT ${folder}/last.png KEYS ${keys}
    VIRTUAL_CLOCK ARGS ${ARGN})
  set(log "${log}" PARENT_SCOPE)
endfunction()

# e2e_expect_level_end(LOG LEVEL END_ROOM TIMING): the level ended with
# the normal quit, whose dump names the camera's room; an untimed level
# (TIMING other than "timed") announced itself.
function(e2e_expect_level_end log level end_room timing)
  set(lines "shutdown_exit:" "\n${end_room} N:")
  if(NOT timing STREQUAL "timed")
    list(APPEND lines "START LEVEL TEXT: ${level}")
  endif()
  foreach(line ${lines})
    string(FIND "${log}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the log lacks '${line}'\n${log}")
    endif()
  endforeach()
endfunction()

# e2e_expect_golden(PNG GOLDEN): the picture is the golden, byte for byte;
# VURDA_UPDATE_GOLDENS=1 writes the golden instead.
function(e2e_expect_golden png golden)
  file(SHA256 ${png} hash)
  if("$ENV{VURDA_UPDATE_GOLDENS}" STREQUAL "1")
    file(COPY_FILE ${png} ${golden})
    message(STATUS "wrote ${golden}")
  elseif(NOT EXISTS ${golden})
    message(FATAL_ERROR "no golden ${golden}: run with VURDA_UPDATE_GOLDENS=1 and look at it")
  else()
    file(SHA256 ${golden} golden_hash)
    if(NOT hash STREQUAL golden_hash)
      message(FATAL_ERROR "the last frame differs from ${golden} (see ${png})")
    endif()
  endif()
endfunction()
