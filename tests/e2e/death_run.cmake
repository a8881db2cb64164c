# A death in the video modes of MODES, with videos on and off, in both
# games: each run (headless, on the virtual clock, world 0 from the
# command line) walks from the hall into the forge's lava (WALK), dies,
# is put back at the level's start and ends through the pause menu's
# QUIT, recording its play. The log's last room is then the hall, where
# only the respawn could have taken the player back. For the modes of
# PLAYED_BACK the recording is played back too, to the same QUIT, the
# player where the recorded run left him. GAME_OVER (a mode) starts the
# player shell for the first time in that mode with videos on, dies until
# the game is over, RESTARTs from the game over menu and quits.
# A mode is "WxHxC/F": the R line's size, colours and page-flip flag.
# cmake "-DPROGRAMS=vurda=<path>;winvurda=<path>" -DDATA=<data directory>
#       -DWORK=<scratch> -DWALK=<key lines of the walk into the lava>
#       [-DMODES=<mode>,...] [-DPLAYED_BACK=<mode>,...] [-DGAME_OVER=<mode>]
#       -P death_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
string(REPLACE "," ";" MODES "${MODES}")
string(REPLACE "," ";" PLAYED_BACK "${PLAYED_BACK}")

# Two worlds in the list, so that a start without a level is the shell's.
e2e_game_folder(${WORK} "world0 HALLS bonus0 0 0\r\nworld0 HALLS bonus0 0 0\r\n" world0.wpr)
file(READ ${WALK} walk)
# The walk's last key up to the respawn, by the VIDEOS setting: the death
# fades the screen (about 2.5 s from there), and with videos on plays its
# movie too (about 5.5 s). The pause menu opened after it asks QUIT,
# which ends the program (the folder holds no exit text).
set(respawned_ON 7000)
set(respawned_OFF 4000)
set(quit "+200 tap Esc\nwait menu\n+200 tap Up\n+200 tap Enter\nwait menu\n+200 tap Y\n")
# The level's view made as small as it gets first: its frames, drawn 120
# times a second of play, then cost less than half as much.
string(REPEAT "+20 tap KpMinus\n" 8 smallest_view)
foreach(videos ON OFF)
  file(WRITE ${WORK}/die_${videos}.txt
    "wait level\n${smallest_view}${walk}+${respawned_${videos}} mark respawned\n${quit}")
endforeach()

# set_mode(MODE VIDEOS): vurda.cfg for the mode, videos on or off.
function(set_mode mode videos)
  string(REPLACE "/" " " r_line "${mode}")
  file(WRITE ${WORK}/vurda.cfg "R${r_line}\r\nM9\r\nS9\r\nFMV=${videos}\r\nPATH=\r\nL0\r\n")
endfunction()

# where_quit(LABEL VARIABLE): VARIABLE: the camera's position that the
# quit's dump in the log names; the room it names must be the hall.
function(where_quit label variable)
  string(FIND "${log}" "shutdown_exit:" at)
  set(dump "")
  if(NOT at EQUAL -1)
    string(SUBSTRING "${log}" ${at} -1 dump)
  endif()
  if(NOT dump MATCHES "\n([A-Z0-9]+) N:" OR NOT CMAKE_MATCH_1 STREQUAL "HALL")
    message(FATAL_ERROR "${label}: the player was not put back in the hall after the death\n${log}\n${err}")
  endif()
  if(NOT dump MATCHES "\n( [-0-9.]+ [-0-9.]+ [-0-9.]+ r:[-0-9.]+)")
    message(FATAL_ERROR "${label}: the quit's dump names no position\n${log}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

foreach(mode ${MODES})
  foreach(videos ON OFF)
    set_mode(${mode} ${videos})
    foreach(name vurda winvurda)
      e2e_program(program ${name})
      set(label "${mode} videos ${videos}")
      vurda_headless_run(PROGRAM ${program} FOLDER ${WORK} KEYS ${WORK}/die_${videos}.txt VIRTUAL_CLOCK
        LABEL "${label}" ARGS -S -Rdeath.rec world0)
      where_quit("${name} ${label}" recorded)
      list(FIND PLAYED_BACK ${mode} played_back)
      if(played_back EQUAL -1)
        continue()
      endif()
      vurda_headless_run(PROGRAM ${program} FOLDER ${WORK} VIRTUAL_CLOCK
        LABEL "${label}, played back" ARGS -S -Pdeath.rec world0)
      where_quit("${name} ${label}, played back" played)
      if(NOT played STREQUAL recorded)
        message(FATAL_ERROR "${name} ${label}: the playback ended at ${played}, the recorded run at ${recorded}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Game over: a first start (the intro plays under the first wait; Esc at
# the name prompt takes the default player), START GAME, three deaths,
# the game over screen and its menu, RESTART and yes; the level starts
# again, and its pause menu's QUIT leads back to the shell, which quits.
if(GAME_OVER)
  set(script "wait menu\n+200 tap Esc\nwait menu\n+200 tap Enter\nwait level\n${smallest_view}")
  foreach(death 1 2 3)
    string(APPEND script "${walk}+${respawned_ON} mark dead_${death}\n")
  endforeach()
  string(APPEND script "wait menu\n+200 tap Enter\nwait menu\n+200 tap Y\nwait level\n${quit}"
    "wait menu\n+200 tap Esc\nwait menu\n+200 tap Y\n")
  file(WRITE ${WORK}/game_over.txt "${script}")
  set_mode(${GAME_OVER} ON)
  foreach(name vurda winvurda)
    e2e_program(program ${name})
    file(GLOB players ${WORK}/player.lst ${WORK}/*.plr)
    if(players)
      file(REMOVE ${players})
    endif()
    vurda_headless_run(PROGRAM ${program} FOLDER ${WORK} KEYS ${WORK}/game_over.txt VIRTUAL_CLOCK
      LABEL "${GAME_OVER}, game over" ARGS -S)
    string(REGEX MATCHALL "START LEVEL TEXT: world0" starts "${log}")
    list(LENGTH starts count)
    if(NOT count EQUAL 2)
      message(FATAL_ERROR "${name}: the level started ${count} times, not twice (RESTART after game over)\n${log}")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${WORK})
