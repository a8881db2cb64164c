# One demo recording played as the game ships, once for each of its
# plays: each in a fresh copy of the data folder with its own vurda.cfg
# (high colour, sound and movies on) and world list, but for the play's
# mode and videos setting, headless on the virtual clock, the sound kept
# in a WAV file. Each play's level must end through its own end with the
# normal quit, in its last room, on the play's golden picture, having
# written no loose compressed file, and each level it plays must be
# heard. Run by ctest with -DPROGRAM=<vurda or
# winvurda> -DDATA=<data directory> -DWORK=<scratch directory>
# -DRECORDING=<.rec of the data directory> -DARCHIVE=<world archive>
# -DLEVEL=<level> -DEND_ROOM=<the camera's room at the end>
# -DTIMING=<timed or untimed> -DLEVELS=<levels the run plays>
# -DPLAYS=<plays, each "MODE|VIDEOS|GOLDEN": vurda.cfg's mode line or
# "shipped" for the file's own, "on" or "off", the golden PNG>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../shell/wav_heard.cmake)
if(NOT PLAYS)
  message(FATAL_ERROR "no play given")
endif()
foreach(play ${PLAYS})
  string(REPLACE "|" ";" fields "${play}")
  list(GET fields 0 mode)
  list(GET fields 1 videos)
  list(GET fields 2 golden)
  message(STATUS "mode ${mode}, videos ${videos}")
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" folder_name "${mode}_${videos}")
  set(folder ${WORK}/${folder_name})
  e2e_shipped_folder(${folder})
  file(READ ${folder}/vurda.cfg config)
  if(NOT mode STREQUAL "shipped")
    if(NOT config MATCHES "(^|\n)R[^\r\n]*")
      message(FATAL_ERROR "the shipped vurda.cfg has no mode line:\n${config}")
    endif()
    string(REGEX REPLACE "(^|\n)R[^\r\n]*" "\\1${mode}" config "${config}")
  endif()
  if(videos STREQUAL "off")
    if(NOT config MATCHES "FMV=ON")
      message(FATAL_ERROR "the shipped vurda.cfg has no FMV=ON:\n${config}")
    endif()
    string(REPLACE "FMV=ON" "FMV=OFF" config "${config}")
  endif()
  file(WRITE ${folder}/vurda.cfg "${config}")
  # Nothing is typed while the level plays; a late key ends vurda's exit
  # text after the level's quit.
  file(WRITE ${folder}/idle.txt "600000 tap Enter\n")
  set(wav ${folder}/sound.wav)
  vurda_headless_run(PROGRAM ${PROGRAM} FOLDER ${folder} SCREENSHOT ${folder}/last.png KEYS ${folder}/idle.txt
    VIRTUAL_CLOCK ENV VURDA_AUDIO_WAV=${wav} ARGS -P${RECORDING} -W${ARCHIVE} ${LEVEL})

  e2e_expect_level_end("${log}" ${LEVEL} ${END_ROOM} ${TIMING})
  e2e_expect_no_loose_made(${folder})

  # The WAV file holds the whole run, one audio session per level: each
  # level's sounds and music are under way in its second second.
  wav_sessions_heard(${wav} ${LEVELS} "a level of the run")

  e2e_expect_golden(${folder}/last.png ${golden})
endforeach()

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
