# The player shell's screens come back as they are shown fresh: the main
# menu after the world select was left (Esc, BACK TO MAIN MENU, Esc in
# its SELECT question), with OPTIONS and CREDITS opened over it after,
# and the QUIT question over it; the name prompt after the last player
# was deleted, as a first start shows it. Each run (headless, on the
# virtual clock, in a copy of the data as it ships) ends as its key
# script does, at the screen it came to, whose picture must be the fresh
# screen's byte for byte (the menus' pulsing line included: every run
# ends the same machine time after its last screen was shown).
# cmake -DPROGRAM=<vurda or winvurda> -DDATA=<data directory>
#       -DWORK=<scratch> -DPLAYER_FILE=<a .plr with world 0 done>
#       [-DCARD=<VURDA_CARD: vga or banked>] -P shell_screens.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

set(folder ${WORK})
e2e_shipped_folder(${folder})
set(env)
if(CARD)
  list(APPEND env VURDA_CARD=${CARD})
endif()
if(CARD STREQUAL "vga")
  # Without VESA only 320x200 starts the game; the shell falls back to it.
  file(WRITE ${folder}/vurda.cfg "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n")
endif()

# name | the player list: ANNA (world 0 done, so the world select shows
# with its SELECT question) or none (a first start) | the key script | the
# fresh screen it must show ("-": it is one)
string(CONCAT to_credits_and_back
  # START GAME, the done world's SELECT question, Esc, BACK
  "wait menu\n300 tap Enter\nwait menu\n300 tap Enter\nwait menu\n300 tap Esc\n"
  "wait menu\n300 tap Up\n+100 tap Enter\n"
  # OPTIONS, Esc; CREDITS, Esc; the selection back on START GAME
  "wait menu\n300 tap Down\n+100 tap Down\n+100 tap Enter\nwait menu\n300 tap Esc\n"
  "wait menu\n300 tap Down\n+100 tap Down\n+100 tap Down\n+100 tap Enter\n+500 tap Esc\n"
  "wait menu\n100 tap Down\n+100 tap Down\n+100 mark shown\n")
set(cases
  "menu|ANNA|wait menu\n300 mark shown\n|-"
  "quit|ANNA|wait menu\n300 tap Esc\nwait menu\n300 mark shown\n|-"
  "prompt|none|wait menu\n300 mark shown\n|-"
  "world_select_esc|ANNA|wait menu\n300 tap Enter\nwait menu\n300 tap Esc\nwait menu\n300 mark shown\n|menu"
  "world_select_back|ANNA|wait menu\n300 tap Enter\nwait menu\n300 tap Up\n+100 tap Enter\nwait menu\n300 mark shown\n|menu"
  "select_question_options_credits|ANNA|${to_credits_and_back}|menu"
  "world_select_esc_quit|ANNA|wait menu\n300 tap Enter\nwait menu\n300 tap Esc\nwait menu\n300 tap Esc\nwait menu\n300 mark shown\n|quit"
  "last_player_deleted|ANNA|wait menu\n300 tap Down\n+100 tap Enter\nwait menu\n300 tap Del\nwait menu\n300 tap Y\nwait menu\n300 mark shown\n|prompt")

get_filename_component(program ${PROGRAM} NAME)
set(differing "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 players)
  list(GET fields 2 script)
  list(GET fields 3 fresh)
  file(GLOB player_files ${folder}/player.lst ${folder}/*.plr)
  if(player_files)
    file(REMOVE ${player_files})
  endif()
  if(players STREQUAL "ANNA")
    file(WRITE ${folder}/player.lst "ANNA*\r\n")
    file(COPY_FILE ${PLAYER_FILE} ${folder}/ANNA____.plr)
  endif()
  file(WRITE ${folder}/keys.txt "${script}")
  vurda_headless_run(PROGRAM ${PROGRAM} FOLDER ${folder} KEYS ${folder}/keys.txt VIRTUAL_CLOCK STATUS 3
    SCREENSHOT ${folder}/${name}.png LABEL ${name} ENV ${env} ARGS -S)
  if(NOT err MATCHES "mark shown")
    message(FATAL_ERROR "${program} ${name}: the key script did not come to its last screen\n${err}\n${log}")
  endif()
  if(NOT fresh STREQUAL "-")
    file(SHA256 ${folder}/${name}.png shown)
    file(SHA256 ${folder}/${fresh}.png expected)
    if(NOT shown STREQUAL expected)
      string(APPEND differing "\n  ${name}: not the ${fresh} screen (see ${folder}/${name}.png and ${fresh}.png)")
    endif()
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "${program}: screens shown again differ from the fresh ones:${differing}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
