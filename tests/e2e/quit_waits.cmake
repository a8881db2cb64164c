# The waits outside the game's frames see a quit request and the end of a
# headless run's input, in the programs as built:
# - vurda's joystick calibration (a joystick on the game port, no key
#   waiting): without a key script the run ends as one that waits for keys
#   in vain (status 3); SIGTERM, sent once it asks for the centre, ends it
#   as the game's quit (status 0, the normal exit in its log);
# - the player shell's OPTIONS menu of both games: SIGTERM, sent once the
#   sound volume has been turned down, ends the game as its quit does, and
#   vurda.cfg holds the new volume.
# The signal follows what the program reports (signal_when.sh), not a time.
# cmake -DPROGRAMS=<name=path;...> -DDATA=<data directory> -DWORK=<scratch>
#       -DSIGNAL_WHEN=<signal_when.sh> -P quit_waits.cmake
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
find_program(SH sh REQUIRED)
set(files world0.wpr exitmsg.bin MSSDRVR0.LST DIG.INI MDI.INI HOSTWAVE.DIG HOSTSYN.MDI)

foreach(entry ${PROGRAMS})
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${entry}")
  set(program_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

function(expect what text found)
  string(FIND "${text}" "${found}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks '${found}':\n${text}")
  endif()
endfunction()

# The calibration without a key script: status 3 once the grace is over.
set(folder ${WORK}/calibration)
e2e_game_folder(${folder} "world0 HALLS\r\n" ${files})
e2e_run(${folder} VURDA_JOYSTICK=0,0,0 ${program_vurda} -S world0)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "vurda calibrating without keys ended with ${status}, not 3\n${out}\n${err}")
endif()
expect("its output" "${out}" "Joystick detected - SPACE to abort calibration")
expect("its error output" "${err}" "the key script has ended (or none was given)")

# SIGTERM while the calibration waits for the centre.
file(WRITE ${folder}/idle.txt "600000 up F12\n")
e2e_run(${folder} VURDA_JOYSTICK=0,0,0 VURDA_KEYS=idle.txt
  ${SH} ${SIGNAL_WHEN} stdout.txt "Center joystick and push button" ${program_vurda} -S world0)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vurda ended with ${status} after SIGTERM during the calibration\n${out}\n${err}")
endif()
expect("its log" "${log}" "shutdown_exit:")

# SIGTERM in OPTIONS, after the sound volume went from 9 to 7.
file(WRITE ${WORK}/options_keys.txt [=[
# Esc skips the intro movie; at the name prompt Esc takes the default
# player; Down, Down: OPTIONS; Left, Left on SOUND VOLUME; then the mark
# the test waits for, and a late event that keeps the run going.
2000 tap Esc
+1500 tap Esc
+1500 tap Down
+500 tap Down
+500 tap Enter
+1000 tap Left
+500 tap Left
+1000 mark options-changed
600000 up F12
]=])
foreach(name vurda winvurda)
  if(NOT program_${name})
    continue()
  endif()
  # The data as shipped: its world list has the levels the shell leads through.
  set(folder ${WORK}/options_${name})
  e2e_shipped_folder(${folder})
  e2e_run(${folder} VURDA_KEYS=${WORK}/options_keys.txt VURDA_VIRTUAL_CLOCK=1
    ${SH} ${SIGNAL_WHEN} stderr.txt "mark options-changed" ${program_${name}} -S)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} ended with ${status} after SIGTERM in OPTIONS\n${err}\n${log}")
  endif()
  expect("${name}'s log" "${log}" "shutdown_exit:")
  file(READ ${folder}/vurda.cfg config)
  expect("${name}'s vurda.cfg" "${config}" "S7")
endforeach()
