# Installs the build into a fresh prefix, its data files read-only, and
# starts each installed program headless from a folder without its data:
# each finds its files in the prefix's data folder and keeps what it writes
# in the per-user folder ($XDG_DATA_HOME/vurda, here a fresh folder), never
# in the prefix: every file of the prefix is the same, byte for byte, after
# the runs. A per-user folder that cannot be made, or that is the installed
# data folder (named directly, through a symbolic link or with ".."), ends
# vurda at once with status 1.
# First vurda starts for the first time: a new player (Esc at the name
# prompt), QUIT. Then, with a world list of the user's own beside the
# installed one, it starts again, finds the player and plays world 0
# twice from its recording, which the player's file keeps. The per-user
# vurda.cfg, a copy of the read-only installed one, is its user's to write.
# Installed copies of the games share that folder: one started while
# another plays is refused. Then the games play the demo recording of world 0 to its end and its
# tally without a key script: winvurda then ends (0), vurda waits in vain
# at its exit text (status 3, not a fatal end's 1); vconfig leaves through
# Esc (0); vantu quits on F3 (0); each graphics program leaves its
# screenshot in the folder it started in. vconfig started by name through
# PATH finds MSSW95 beside itself. Last vconfig chooses a video mode and a
# sound driver, then no sound drivers, which vurda then starts without,
# and vantu writes a file through H:, each into the per-user folder.
# cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DPREFIX=<prefix> -DELSEWHERE=<folder>
#       -DVANTU_KEYS=<script> -DWITH_DATA=<ON|OFF> -DWITH_EMULATOR=<ON|OFF>
#       -P installed_programs.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/test_wait.cmake)
set(USER_DATA ${ELSEWHERE}_user_data)
set(user ${USER_DATA}/vurda)
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE} ${USER_DATA})
file(MAKE_DIRECTORY ${ELSEWHERE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

# The settings that playing rewrites in the build's data folder are
# installed as the build made them.
if(WITH_DATA)
  if(NOT EXISTS ${PREFIX}/share/vurda/exitmsg.bin)
    message(FATAL_ERROR "cmake --install did not install the exit text exitmsg.bin")
  endif()
  foreach(file vurda.cfg vurda.gam)
    file(READ ${SOURCE}/content/main/${file} made)
    file(READ ${PREFIX}/share/vurda/${file} installed)
    if(NOT made STREQUAL installed)
      message(FATAL_ERROR "the installed ${file} is not the one the build made:\n${installed}")
    endif()
  endforeach()
  # The data the test runs copy (the data manifest) is what the install ships.
  file(STRINGS ${BUILD}/data.manifest listed)
  list(TRANSFORM listed REPLACE ".*/" "")
  list(SORT listed)
  file(GLOB installed RELATIVE ${PREFIX}/share/vurda ${PREFIX}/share/vurda/*)
  list(SORT installed)
  if(NOT listed STREQUAL installed)
    message(FATAL_ERROR "the data manifest lists ${listed}\nthe install ships ${installed}")
  endif()
endif()

# A read-only installation: its data files are read-only. Beside the
# programs lies MSSW95 (the PC runs any file of that name as its model).
if(WITH_DATA)
  file(GLOB data_files LIST_DIRECTORIES false ${PREFIX}/share/vurda/*)
  file(CHMOD ${data_files} PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  file(WRITE ${PREFIX}/bin/MSSW95.EXE "outside program")
endif()

# Every file of the prefix with its checksum.
function(prefix_sums out)
  file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)
  list(SORT files)
  set(sums "")
  foreach(file ${files})
    set(sum "folder")
    if(NOT IS_DIRECTORY ${PREFIX}/${file})
      file(SHA256 ${PREFIX}/${file} sum)
    endif()
    string(APPEND sums "${file} ${sum}\n")
  endforeach()
  set(${out} "${sums}" PARENT_SCOPE)
endfunction()
prefix_sums(installed_sums)

# run_installed(PROGRAM ARGUMENTS KEYS STATUS [FOLDER]): the installed
# program, started in FOLDER (${ELSEWHERE} when not given) with the key
# script KEYS ("-": none), must end with STATUS.
function(run_installed program arguments keys expected)
  set(folder ${ELSEWHERE})
  if(ARGN)
    set(folder ${ARGN})
  endif()
  if(arguments STREQUAL "-")
    set(arguments "")
  endif()
  separate_arguments(arguments)
  if(NOT keys STREQUAL "-")
    set(ENV{VURDA_KEYS} ${keys})
  else()
    unset(ENV{VURDA_KEYS})
  endif()
  execute_process(COMMAND ${PREFIX}/bin/${program} ${arguments} WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output TIMEOUT ${TEST_WAIT})
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "the installed ${program} ended with ${status}, not ${expected}: ${errors}${output}")
  endif()
endfunction()

# program|arguments|key script|status|data file it must find ("-": none)
set(runs)
set(data share/vurda)
if(WITH_DATA)
  file(WRITE ${ELSEWHERE}/esc.txt "1000 tap Esc\n3000 tap Esc\n5000 tap Enter\n")
  list(APPEND runs "vurda|-Pworld0.rec -S world0|-|3|world0.rec"
                   "winvurda|-Pworld0.rec -S world0|-|0|world0.rec"
                   "vconfig|-|${ELSEWHERE}/esc.txt|0|MSSDRVR0.LST")
endif()
if(WITH_EMULATOR)
  list(APPEND runs "vantu|-|${VANTU_KEYS}|0|os.obj")
endif()

foreach(name DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER VURDA_AUDIO_WAV VURDA_JOYSTICK)
  unset(ENV{${name}})
endforeach()
set(ENV{VURDA_HEADLESS} 1)
set(ENV{VURDA_VIRTUAL_CLOCK} 1)
set(ENV{XDG_DATA_HOME} ${USER_DATA})
set(ENV{VURDA_SCREENSHOT} "")

# A per-user folder that cannot be made (a file stands where it would be:
# root cannot make it either), or that is the installed data folder by
# whatever path, is named, with status 1.
if(WITH_DATA)
  file(WRITE ${ELSEWHERE}/not_a_folder "")
  file(CREATE_LINK ${PREFIX}/share ${ELSEWHERE}/share_link SYMBOLIC)
  foreach(data_home ${ELSEWHERE}/not_a_folder ${PREFIX}/share ${ELSEWHERE}/share_link ${PREFIX}/bin/../share)
    set(ENV{XDG_DATA_HOME} ${data_home})
    execute_process(COMMAND ${PREFIX}/bin/vurda WORKING_DIRECTORY ${ELSEWHERE}
      RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT ${TEST_WAIT})
    string(FIND "${errors}" "Cannot keep the game's files in the folder '${data_home}/vurda'" named)
    if(NOT status EQUAL 1 OR named EQUAL -1)
      message(FATAL_ERROR "the per-user folder ${data_home}/vurda: status ${status}, message: ${errors}")
    endif()
  endforeach()
  set(ENV{XDG_DATA_HOME} ${USER_DATA})
endif()

# A player's first start (in the installed data folder itself, which is
# never written), then a level played by the player found again.
if(WITH_DATA)
  run_installed(vurda -S ${SOURCE}/tests/e2e/quit_keys.txt 0 ${PREFIX}/${data})
  file(GLOB players ${user}/*.plr)
  list(LENGTH players count)
  if(NOT EXISTS ${user}/player.lst OR NOT count EQUAL 1)
    file(GLOB kept ${user}/*)
    message(FATAL_ERROR "the first start kept no player list and one player file in ${user}: ${kept}")
  endif()
  file(READ ${PREFIX}/${data}/vurda.cfg installed_settings)
  file(READ ${user}/vurda.cfg settings)
  if(NOT settings STREQUAL installed_settings)
    message(FATAL_ERROR "the per-user vurda.cfg does not start as the installed one:\n${settings}")
  endif()
  # The installed file is read-only; the user's copy is not.
  execute_process(COMMAND stat -c %A ${user}/vurda.cfg OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode MATCHES "^-rw")
    message(FATAL_ERROR "the per-user vurda.cfg is not its user's to write: ${mode}")
  endif()
  file(WRITE ${user}/vurda.gam "world0 HALLS\r\nworld0 HALLS\r\n")
  run_installed(vurda "-Pworld0.rec -S" ${SOURCE}/tests/e2e/play_keys.txt 0)
  file(GLOB players_now ${user}/*.plr)
  file(READ ${user}/errfile.txt log)
  string(REGEX MATCHALL "START LEVEL TEXT: world0" starts "${log}")
  list(LENGTH starts starts)
  file(READ ${players} reached OFFSET 0 LIMIT 4 HEX)
  if(NOT players_now STREQUAL players OR NOT starts EQUAL 2 OR NOT reached STREQUAL "02000000")
    message(FATAL_ERROR "the player of the first start did not play world 0 twice: "
      "${players_now}, ${starts} starts, worlds reached ${reached}\n${log}")
  endif()
endif()

# Installed copies share the per-user folder: a second one started while
# a first plays is refused (two_copies.sh).
if(WITH_DATA)
  unset(ENV{VURDA_KEYS})
  execute_process(COMMAND sh ${SOURCE}/tests/e2e/two_copies.sh ${user} ${PREFIX}/bin/vurda ${PREFIX}/bin/winvurda
    WORKING_DIRECTORY ${ELSEWHERE} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT ${TEST_WAIT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "two installed copies in the per-user folder: ${status}\n${errors}")
  endif()
endif()

foreach(run ${runs})
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 program)
  list(GET fields 1 arguments)
  list(GET fields 2 keys)
  list(GET fields 3 expected)
  list(GET fields 4 marker)
  foreach(file bin/${program} ${data}/${marker})
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "cmake --install did not install ${file}")
    endif()
  endforeach()
  # relative: the folder the program starts in; vconfig shows only text
  set(shot ${program}.png)
  if(program STREQUAL "vconfig")
    set(shot "")
  endif()
  set(ENV{VURDA_SCREENSHOT} "${shot}")
  run_installed(${program} "${arguments}" ${keys} ${expected})
  if(shot AND NOT EXISTS ${ELSEWHERE}/${shot})
    message(FATAL_ERROR "the installed ${program} left no screenshot in the folder it started in")
  endif()
endforeach()

# vconfig started by name through PATH, as an installed program is, finds
# MSSW95 beside itself: in a Windows 95 DOS box its report (the sound
# menu's seventh item) lists the Sound Blaster. The run ends waiting there
# (the mark gives the report time to be shown before the script ends).
if(WITH_DATA)
  file(WRITE ${ELSEWHERE}/report_keys.txt "1000 tap Down\n2000 tap Enter\n3000 tap Down\n+200 tap Down\n"
    "+200 tap Down\n+200 tap Down\n+200 tap Down\n+200 tap Down\n+1000 tap Enter\n+1000 mark shown\n")
  set(path "$ENV{PATH}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${PREFIX}/bin:${path}" VURDA_WIN95=1 VURDA_SCREENSHOT=
      VURDA_KEYS=${ELSEWHERE}/report_keys.txt VURDA_TEXT_SCREEN=${ELSEWHERE}/report.txt sh -c "exec vconfig"
    WORKING_DIRECTORY ${ELSEWHERE} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT ${TEST_WAIT})
  set(report "(no text screen)")
  if(EXISTS ${ELSEWHERE}/report.txt)
    file(READ ${ELSEWHERE}/report.txt report)
  endif()
  if(NOT status EQUAL 3 OR NOT report MATCHES "I/O address: 220h")
    message(FATAL_ERROR "vconfig started through PATH did not run MSSW95 beside it: status ${status}\n"
      "${errors}\n${report}")
  endif()
endif()

# vconfig keeps its files in the per-user folder: 640x480 in 65536
# colours and the Sound Blaster (detected), then Done (status 3).
if(WITH_DATA)
  set(ENV{BLASTER} "A220 I5 D1 T4")
  run_installed(vconfig - ${SOURCE}/tests/setup/setup_keys.txt 3)
  unset(ENV{BLASTER})
  file(STRINGS ${user}/vurda.cfg config LIMIT_COUNT 1)
  file(READ ${user}/DIG.INI dig)
  if(NOT config STREQUAL "R640x480x65536 0" OR NOT dig MATCHES "DRIVER      SB.DIG")
    message(FATAL_ERROR "vconfig did not keep its choices in ${user}: ${config}\n${dig}")
  endif()
endif()

# vconfig's "No digital audio" and "No MIDI music" hold over the installed
# settings files: its sound menu then shows None for both (the run ends
# waiting there), and vurda starts without either driver and writes no sound.
if(WITH_DATA)
  file(WRITE ${ELSEWHERE}/no_sound_keys.txt "1000 tap Down\n2000 tap Enter\n3000 tap Down\n+200 tap Down\n"
    "+200 tap Down\n+200 tap Down\n+200 tap Down\n+200 tap Enter\n+1000 tap Up\n+200 tap Enter\n+1000 mark shown\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VURDA_KEYS=${ELSEWHERE}/no_sound_keys.txt VURDA_SCREENSHOT=
      VURDA_TEXT_SCREEN=${ELSEWHERE}/no_sound.txt ${PREFIX}/bin/vconfig
    WORKING_DIRECTORY ${ELSEWHERE} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT ${TEST_WAIT})
  set(menu "(no text screen)")
  if(EXISTS ${ELSEWHERE}/no_sound.txt)
    file(READ ${ELSEWHERE}/no_sound.txt menu)
  endif()
  if(NOT status EQUAL 3 OR NOT menu MATCHES "MIDI music: None" OR NOT menu MATCHES "Digital audio: None")
    message(FATAL_ERROR "vconfig's choice of no drivers did not hold: status ${status}\n${errors}\n${menu}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VURDA_KEYS VURDA_SCREENSHOT= VURDA_AUDIO_WAV=${ELSEWHERE}/no_sound.wav
      ${PREFIX}/bin/vurda -Pworld0.rec world0
    WORKING_DIRECTORY ${ELSEWHERE} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT ${TEST_WAIT})
  file(READ ${user}/errfile.txt log)
  if(NOT status EQUAL 3 OR NOT log MATCHES "Midi init failure" OR NOT log MATCHES "Sound init failure"
     OR EXISTS ${ELSEWHERE}/no_sound.wav)
    message(FATAL_ERROR "vurda played sound after vconfig's choice of none: status ${status}\n${errors}${log}")
  endif()
endif()

# vantu writes a file through H:; it lands below the per-user folder.
if(WITH_EMULATOR)
  run_installed(vantu - ${SOURCE}/tests/e2e/vantu_host_write_keys.txt 0)
  file(GLOB_RECURSE kept ${user}/*)
  list(FILTER kept INCLUDE REGEX "/[vV][aA][nN][tT][uU]\\.[tT][xX][tT]$")
  if(NOT kept)
    message(FATAL_ERROR "vantu's H: file is not below ${user}")
  endif()
  file(READ ${kept} written)
  if(NOT written MATCHES "^WRITTEN BY VANTU")
    message(FATAL_ERROR "vantu's H: file holds '${written}'")
  endif()
endif()

prefix_sums(sums_after)
if(NOT sums_after STREQUAL installed_sums)
  message(FATAL_ERROR "the runs changed the prefix:\nbefore:\n${installed_sums}\nafter:\n${sums_after}")
endif()
file(REMOVE_RECURSE ${PREFIX} ${ELSEWHERE} ${USER_DATA})
