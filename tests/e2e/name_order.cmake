# A name typed fast at the first start's name prompt is taken in the
# order its keys were pressed, however many come between two looks at
# the keyboard: letters, Backspace and Enter alike, and no more than eight
# letters. Each run (headless, on the virtual clock, in a copy of the
# data as it ships) types the keys from a key script, then ends at the
# main menu; the prompt's lines in the log must show each step of the
# name in the order typed, and the player list the name.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -P name_order.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
# The log's empty lines stay list elements.
cmake_policy(SET CMP0007 NEW)

# name | the keys, after the prompt is shown | the name after each key
# the prompt took (the last one: the player made)
set(cases
  "1 ms apart|300 tap L\n+1 tap O\n+1 tap L\n+1 tap A\n+100 tap Enter\n|L,LO,LOL,LOLA"
  "5 ms apart|300 tap L\n+5 tap O\n+5 tap L\n+5 tap A\n+100 tap Enter\n|L,LO,LOL,LOLA"
  "Enter among them|300 tap B\n+1 tap O\n+1 tap B\n+1 tap Enter\n+1 tap X\n|B,BO,BOB"
  "Backspace among them|300 tap A\n+1 tap Backspace\n+1 tap B\n+1 tap C\n+100 tap Enter\n|A,,B,BC"
  "ten letters|300 tap J\n+1 tap I\n+1 tap H\n+1 tap G\n+1 tap F\n+1 tap E\n+1 tap D\n+1 tap C\n+1 tap B\n+1 tap A\n+100 tap Enter\n|J,JI,JIH,JIHG,JIHGF,JIHGFE,JIHGFED,JIHGFEDC")

set(wrong "")
foreach(entry IN LISTS PROGRAMS)
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(program ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  set(folder ${WORK}/${program})
  e2e_shipped_folder(${folder})
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 keys)
    list(GET fields 2 steps)
    string(REGEX REPLACE ".*," "" player "${steps}")
    file(GLOB player_files ${folder}/player.lst ${folder}/*.plr)
    if(player_files)
      file(REMOVE ${player_files})
    endif()
    file(WRITE ${folder}/keys.txt "wait menu\n${keys}wait menu\n300 mark menu\n")
    vurda_headless_run(PROGRAM ${path} FOLDER ${folder} KEYS ${folder}/keys.txt VIRTUAL_CLOCK STATUS 3
      LABEL "${name}" ARGS -S)
    if(NOT err MATCHES "mark menu")
      message(FATAL_ERROR "${program}, ${name}: the main menu did not come after the name\n${err}\n${log}")
    endif()
    file(STRINGS ${folder}/player.lst listed)
    # The prompt's lines in the log: the name as typed so far, eight wide.
    string(REPLACE "\n" ";" lines "${log}")
    list(FILTER lines INCLUDE REGEX "^[A-Z ][A-Z ][A-Z ][A-Z ][A-Z ][A-Z ][A-Z ][A-Z ]$")
    list(TRANSFORM lines STRIP)
    list(JOIN lines "," shown)
    if(NOT listed STREQUAL "${player}*" OR NOT shown STREQUAL steps)
      string(APPEND wrong "\n  ${program}, keys ${name}: the player list holds '${listed}', the prompt "
        "showed '${shown}'; expected '${player}*' after '${steps}'")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "names typed fast are not taken as typed:${wrong}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
