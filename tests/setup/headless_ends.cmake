# How a headless vconfig run ends, in a copy of the data as it ships:
# - a key script that starts the MIDI or the digital audio test and ends
#   there: the test box polls for its key, and the run ends as any wait
#   for a key does once no key is left to come (status 3, the box the
#   last screen kept), with a sound file of the run's few seconds; on the
#   virtual clock, and the MIDI test on the real clock too;
# - Esc, Done and Ctrl-C: the text screen kept is the last one the setup
#   showed (its title row, and the sound menu Ctrl-C came in), never the
#   blank screen it found at its start.
# cmake -DVCONFIG=<program> -DDATA=<data folder> -DWORK=<scratch folder>
#       -DSIGNAL_WHEN=<signal_when.sh> -P headless_ends.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
shipped_data_copy(${WORK})
# English screens, whatever the shipped file says.
file(WRITE ${WORK}/vurda.cfg "R320x200x256 0\r\nL0\r\n")

# run(NAME SCRIPT STATUS [VARIABLE=VALUE...]): vconfig headless with the
# key script, the Sound Blaster in BLASTER, its text screen kept in
# ${WORK}/NAME.txt; it must end with STATUS. Sets `err` and `shown`.
function(run name script status)
  file(WRITE ${WORK}/${name}_keys.txt "${script}")
  file(REMOVE ${WORK}/${name}.txt)
  vurda_headless_run(PROGRAM ${VCONFIG} FOLDER ${WORK} LABEL ${name} KEYS ${WORK}/${name}_keys.txt
    STATUS ${status} ENV "BLASTER=A220 I5 D1 T4" VURDA_TEXT_SCREEN=${WORK}/${name}.txt ${ARGN})
  set(shown "")
  if(EXISTS ${WORK}/${name}.txt)
    file(READ ${WORK}/${name}.txt shown)
  endif()
  set(err "${err}" PARENT_SCOPE)
  set(shown "${shown}" PARENT_SCOPE)
endfunction()

# The main menu's Audio Configuration, then the sound menu's third item
# (the MIDI test) or fourth (the digital audio test); the script ends.
# Each key waits for the screen that takes it to wait for keys ("wait
# menu"): a window that opens drops the keys typed meanwhile, and on the
# real clock a busy machine may open it late.
string(CONCAT midi_test "wait menu\n500 tap Down\nwait menu\n500 tap Enter\nwait menu\n500 tap Down\n"
  "wait menu\n500 tap Down\nwait menu\n500 tap Enter\n")
string(CONCAT digital_test "wait menu\n500 tap Down\nwait menu\n500 tap Enter\nwait menu\n500 tap Down\n"
  "wait menu\n500 tap Down\nwait menu\n500 tap Down\nwait menu\n500 tap Enter\n")
# name|script|clock
set(tests "midi|${midi_test}|VURDA_VIRTUAL_CLOCK=1" "digital|${digital_test}|VURDA_VIRTUAL_CLOCK=1"
  "midi_real_clock|${midi_test}|VURDA_VIRTUAL_CLOCK=0")
foreach(test ${tests})
  string(REPLACE "|" ";" fields "${test}")
  list(GET fields 0 name)
  list(GET fields 1 script)
  list(GET fields 2 clock)
  run(${name} "${script}" 3 ${clock} VURDA_AUDIO_WAV=${WORK}/${name}.wav)
  if(NOT err MATCHES "PC: the key script has ended \\(or none was given\\), and the program still waits for keys")
    message(FATAL_ERROR "${name}: the audio test did not end as a wait for keys does:\n${err}")
  endif()
  if(NOT shown MATCHES "Audio Test" OR NOT shown MATCHES "Hit any key to cancel test.")
    message(FATAL_ERROR "${name}: the last text screen is not the audio test's box:\n${shown}")
  endif()
  # The sound of the run's few seconds (the test from the script's last
  # key on, 3 s after it): far less than a minute of it.
  file(READ ${WORK}/${name}.wav rate HEX OFFSET 28 LIMIT 4)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" rate "${rate}")
  math(EXPR minute "0x${rate} * 60")
  file(SIZE ${WORK}/${name}.wav size)
  if(size GREATER minute)
    message(FATAL_ERROR "${name}: the sound file holds more than a minute (${size} bytes at 0x${rate} a second)")
  endif()
endforeach()

# Esc twice leaves the main menu (status 0), Done ends with 3: the screen
# kept is the setup's, its menu closed.
foreach(end "esc|1000 tap Esc\n2000 tap Esc\n|0" "done|1000 tap Down\n2000 tap Down\n3000 tap Enter\n|3")
  string(REPLACE "|" ";" fields "${end}")
  list(GET fields 0 name)
  list(GET fields 1 script)
  list(GET fields 2 status)
  run(${name} "${script}" ${status} VURDA_VIRTUAL_CLOCK=1)
  if(err MATCHES "waits for")
    message(FATAL_ERROR "${name}: the run waited in vain:\n${err}")
  endif()
  if(NOT shown MATCHES "^ Zandaroth - System Configuration Utility" OR NOT shown MATCHES "░░░░░░░░")
    message(FATAL_ERROR "${name}: the last text screen is not the setup's:\n${shown}")
  endif()
endforeach()

# Ctrl-C while the sound menu waits for a key: the quit of Esc (status
# 0), and the sound menu kept. The mark comes once the sound menu waits
# for keys; on the real clock, so that the signal comes while the menu
# waits (the script's next line lies far ahead).
file(WRITE ${WORK}/ctrl_c_keys.txt
  "wait menu\n500 tap Down\nwait menu\n500 tap Enter\nwait menu\n0 mark ready\n600000 up F12\n")
file(REMOVE ${WORK}/ctrl_c.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SIGNAL=INT VURDA_HEADLESS=1 VURDA_KEYS=${WORK}/ctrl_c_keys.txt
    "BLASTER=A220 I5 D1 T4" VURDA_TEXT_SCREEN=${WORK}/ctrl_c.txt
    sh ${SIGNAL_WHEN} stderr.txt "headless host: mark ready" ${VCONFIG}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status TIMEOUT ${TEST_WAIT})
file(READ ${WORK}/stderr.txt err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctrl_c: vconfig ended with ${status} after Ctrl-C (0: Esc's quit)\n${err}")
endif()
file(READ ${WORK}/ctrl_c.txt shown)
if(NOT shown MATCHES "Sound Configuration Options")
  message(FATAL_ERROR "ctrl_c: the last text screen is not the sound menu Ctrl-C came in:\n${shown}")
endif()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
