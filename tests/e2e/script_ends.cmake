# A headless run whose key script is over while the program waits for
# keys ends with status 3, and leaves the text screen it showed last:
# - the name prompt of a first start while the script waits for a level,
#   then the main menu after a name typed at it, in vurda and winvurda;
# - vurda's QUIT, answered yes, then its exit text, which waits for a key;
# - the shell's main menu while the script waits for a level that only
#   the menu's keys could start ("wait level"): the run ends as when the
#   script has ended;
# - the player menu shown again after a prompt or a question over it;
# - a joystick calibration that keeps failing while the script waits for
#   the level;
# - a playback of depths without a key script, at its exit text;
# - vconfig at its main menu.
# On the virtual clock, in copies of the data as it ships.
# cmake -DVURDA=<program> [-DWINVURDA=<program>] -DVCONFIG=<program>
#       -DDATA=<data directory> -DWORK=<scratch> -DEXIT_TEXT=<its source>
#       -DTALLY_GOLDEN=<the shipped depths playback's last picture>
#       -P script_ends.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

# ends_waiting(FOLDER SCRIPT [VARIABLE=VALUE...] COMMAND...): runs the
# command headless there (with the variables set) with the key script's
# text and its text screen kept in FOLDER/text.txt; it must end with
# status 3 and say why. Sets `err` in the caller.
function(ends_waiting folder script)
  file(WRITE ${folder}/keys.txt "${script}")
  file(REMOVE ${folder}/text.txt)
  set(env ${ARGN})
  list(FILTER env INCLUDE REGEX "^[A-Z_]+=")
  set(command ${ARGN})
  list(FILTER command EXCLUDE REGEX "^[A-Z_]+=")
  list(POP_FRONT command program)
  vurda_headless_run(PROGRAM ${program} FOLDER ${folder} KEYS ${folder}/keys.txt VIRTUAL_CLOCK STATUS 3
    ENV VURDA_TEXT_SCREEN=${folder}/text.txt ${env} ARGS ${command})
  if(NOT err MATCHES "(PC|Windows): the (key script has ended|program waits for a key)")
    message(FATAL_ERROR "${ARGN} with the script\n${script}\nended with 3 without saying why\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# ended_as_finished_script(ERR WHAT): the run whose error output is ERR
# ended as one whose key script is over does; WHAT names the run.
function(ended_as_finished_script err what)
  if(NOT err MATCHES "the key script has ended \\(or none was given\\), and the program still waits for keys")
    message(FATAL_ERROR "${what} did not end as a finished script does:\n${err}")
  endif()
endfunction()

# A first start asks for the player's name, which waits for keys as a
# menu does: a script held for a level ends there as a finished one does,
# and one held for a menu types the name there; the main menu then waits
# in vain. Both games end so, and keep their last picture.
foreach(program ${VURDA} ${WINVURDA})
  get_filename_component(name ${program} NAME)
  set(folder ${WORK}/first_start_${name})
  e2e_shipped_folder(${folder})
  ends_waiting(${folder} "wait level\n" VURDA_SCREENSHOT=${folder}/prompt.png ${program} -S)
  ended_as_finished_script("${err}" "${name} held at 'wait level' by the name prompt")
  ends_waiting(${folder} "wait menu\n300 tap B\n+100 tap O\n+100 tap B\n+100 tap Enter\n"
    VURDA_SCREENSHOT=${folder}/menu.png ${program} -S)
  file(READ ${folder}/player.lst players)
  if(NOT players MATCHES "^BOB")
    message(FATAL_ERROR "${name}: the name typed at the prompt 'wait menu' held for is not listed:\n${players}")
  endif()
  if(NOT EXISTS ${folder}/prompt.png OR NOT EXISTS ${folder}/menu.png)
    message(FATAL_ERROR "${name} kept no screenshot of a run that waited in vain")
  endif()

  # The player menu shown again after the new player's name prompt, and
  # again after the question that deletes a player, is ready for keys: the
  # script's waits for it come (the marks), and the run ends at the last.
  string(CONCAT script "wait menu\n300 tap Down\n+100 tap Enter\nwait menu\n300 tap N\nwait menu\n"
    "300 tap A\n+100 tap N\n+100 tap N\n+100 tap Enter\nwait menu\n100 mark named\n"
    "300 tap Del\nwait menu\n300 tap Y\nwait menu\n100 mark deleted\n")
  ends_waiting(${folder} "${script}" ${program} -S)
  if(NOT err MATCHES "mark named.*mark deleted")
    message(FATAL_ERROR "${name}: the player menu shown again did not end the script's waits:\n${err}")
  endif()
endforeach()

# Esc skips the intro movie; at the name prompt of a first start Esc
# takes the default player; in the main menu Esc asks QUIT, yes; the
# script ends there.
set(folder ${WORK}/vurda)
e2e_shipped_folder(${folder})
ends_waiting(${folder} "2000 tap Esc\n+1500 tap Esc\n+1500 tap Esc\n+800 tap Y\n" ${VURDA} -S)
e2e_expect_exit_text_shown(${folder}/text.txt ${EXIT_TEXT})

# The player is known now: the shell starts in its main menu.
ends_waiting(${folder} "wait level\n" ${VURDA} -S)
ended_as_finished_script("${err}" "the run held at 'wait level'")

# A joystick calibration that keeps failing (every position at the
# centre) while the script holds at its wait for the level, which only
# comes after the calibration: no key comes to cut it short, and the run
# ends as when the script has ended.
set(folder ${WORK}/calibration)
e2e_shipped_folder(${folder})
string(CONCAT script "0 joy 0 0 0\n500 joy 0 0 1\n+300 joy 0 0 0\n+300 joy 0 0 1\n+300 joy 0 0 0\n"
  "+300 joy 0 0 1\n+300 joy 0 0 0\nwait level\n")
ends_waiting(${folder} "${script}" ${VURDA} -S)
ended_as_finished_script("${err}" "the calibration held at 'wait level'")

# A playback without a key script, as the README shows it: the level
# plays to its end and its tally, and the exit text, which waits for a
# key, ends the run (status 3); NEW HIGH SCORE, after the tally, is the
# last picture kept: a run with a level on its command line has no
# player, so its records are new each time.
set(folder ${WORK}/playback)
e2e_shipped_folder(${folder})
vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} SCREENSHOT ${folder}/last.png VIRTUAL_CLOCK STATUS 3
  ENV VURDA_TEXT_SCREEN=${folder}/text.txt ARGS -Pdepths.rec depths)
if(NOT err MATCHES "PC: the program waits for a key, and no key is left to come")
  message(FATAL_ERROR "the playback without a key script did not end at its exit text:\n${err}")
endif()
e2e_expect_exit_text_shown(${folder}/text.txt ${EXIT_TEXT})
e2e_expect_golden(${folder}/last.png ${TALLY_GOLDEN})

set(folder ${WORK}/vconfig)
e2e_shipped_folder(${folder})
ends_waiting(${folder} "100 tap Down\n" ${VCONFIG})
file(READ ${folder}/text.txt shown)
if(NOT shown MATCHES "Main Menu")
  message(FATAL_ERROR "vconfig's last text screen is not its main menu:\n${shown}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
