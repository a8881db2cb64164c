# The game started on a level whose files a damage cut short or altered,
# or on a world list that names no world: it must end with a status
# other than 0 and a message that names the file (and the line), never
# play on or wait without a word. The message it ends with on standard
# error is on its last text screen too (VURDA_TEXT_SCREEN), as a window
# shows it. Run by ctest with -DVURDA=<program> -DDATA=<data directory>
# -DWORK=<scratch directory> -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

# failed_run(FOLDER WHAT EXPECTED ARG...): vurda run in FOLDER with ARGs
# must end with a status other than 0 and EXPECTED in its output; WHAT
# names the damage in the messages.
function(failed_run folder what expected)
  file(WRITE ${folder}/idle.txt "600000 up F12\n")
  # A level that starts plays on until the run's time is up.
  file(REMOVE ${folder}/text.txt)
  vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} KEYS ${folder}/idle.txt VIRTUAL_CLOCK
    STATUS nonzero LABEL "${what}" ENV VURDA_TEXT_SCREEN=${folder}/text.txt ARGS ${ARGN})
  string(FIND "${out}${err}${log}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${what} ended without '${expected}'\n${out}\n${err}\n${log}")
  endif()
  # The last line on standard error is the message; the screen breaks it
  # between words, so its rows are joined with a blank.
  string(REGEX MATCH "[^\n]+\n*$" message "${err}")
  string(STRIP "${message}" message)
  if(NOT EXISTS ${folder}/text.txt)
    message(FATAL_ERROR "${what} left no text screen")
  endif()
  file(READ ${folder}/text.txt shown)
  string(REGEX REPLACE " *\n+" " " joined "${shown}")
  string(FIND "${joined}" "${message}" found)
  if(message STREQUAL "" OR found EQUAL -1)
    message(FATAL_ERROR "${what}: its last text screen lacks its message '${message}':\n${shown}")
  endif()
endfunction()

# world0_member(FOLDER MEMBER FIND): a game folder in FOLDER, and the
# members of the shipped world0.wpr in FOLDER/members; sets `text` in the
# caller to MEMBER's text and `at` to where FIND first stands in it.
function(world0_member folder member find)
  e2e_game_folder(${folder} "world0 HALLS\r\n")
  file(MAKE_DIRECTORY ${folder}/members)
  shipped_data_file(archive world0.wpr)
  execute_process(COMMAND ${WPRPACK} extract ${archive} ${folder}/members RESULT_VARIABLE status
    OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wprpack extract failed")
  endif()
  file(READ ${folder}/members/${member} member_text)
  string(FIND "${member_text}" "${find}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${member} lacks '${find}'")
  endif()
  set(text "${member_text}" PARENT_SCOPE)
  set(at ${found} PARENT_SCOPE)
endfunction()

# world0_repacked_run(FOLDER MEMBER TEXT WHAT MESSAGE): world0.wpr of the
# members with MEMBER holding TEXT; the run must end with MESSAGE.
function(world0_repacked_run folder member text what expected)
  set(members ${folder}/members)
  # file(READ) drops the carriage returns; the game's readers need them.
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${members}/${member} "${text}")
  file(GLOB names RELATIVE ${members} ${members}/*)
  execute_process(COMMAND ${WPRPACK} create ${folder}/world0.wpr ${names} WORKING_DIRECTORY ${members}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wprpack create failed")
  endif()
  failed_run(${folder} "${what}" "${expected}" -Wworld0.wpr world0)
endfunction()

# damaged_run(MEMBER AFTER KEEP MESSAGE): world0.wpr with MEMBER cut KEEP
# bytes after the text AFTER; the run must end with MESSAGE in its output.
function(damaged_run member after keep expected)
  set(folder ${WORK}/${member})
  world0_member(${folder} ${member} "${after}")
  math(EXPR at "${at} + ${keep}")
  string(SUBSTRING "${text}" 0 ${at} text)
  world0_repacked_run(${folder} ${member} "${text}" "a cut ${member}" "${expected}")
endfunction()

# altered_run(MEMBER FROM TO MESSAGE): world0.wpr with the text FROM of
# MEMBER written as TO; the run must end with MESSAGE in its output.
function(altered_run member from to expected)
  set(folder ${WORK}/altered_${member})
  world0_member(${folder} ${member} "${from}")
  string(REPLACE "${from}" "${to}" text "${text}")
  world0_repacked_run(${folder} ${member} "${text}" "an altered ${member}" "${expected}")
endfunction()

# A room file that ends inside its list of objects.
damaged_run(VAULT.RAT "BASEFILE CRITTER" 16 "file VAULT.RAT line 10")
# A level file whose second room's line stops inside its origin (one cut
# in its links makes the room without links, and the level goes on).
damaged_run(world0.lev "ROOM GARDEN" 8 "a ROOM line needs a name, x y z and six links or none\nfile world0.lev line 5")
# A level file whose room's origin is no number.
altered_run(world0.lev "ROOM GARDEN    0 " "ROOM GARDEN    abc "
  "a ROOM line's x y z must each be a number from -1000000 to 1000000\nfile world0.lev line 5")
# A path-finding area's header that ends at a key without its values.
damaged_run(HALLS.hdr "org_cell" 8 "mra: Can't read org_cell")
# A palette whose header line ends inside its number of colours.
damaged_run(mappal.pal "PAL 256" 6 "Disagreement in the number of colors.\nfile mappal.pal line 1")

# Started without a level, the game needs a world from its world list: an
# empty list, or none, ends the start at once with a word on it.
e2e_game_folder(${WORK}/empty_world_list "")
failed_run(${WORK}/empty_world_list "an empty vurda.gam" "vurda.gam names no world")
e2e_game_folder(${WORK}/no_world_list "")
file(REMOVE ${WORK}/no_world_list/vurda.gam)
failed_run(${WORK}/no_world_list "a missing vurda.gam" "vurda.gam not found")

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
