# Numbers past what their fields hold, one in each kind of field of the
# demo world that ends up as an int or a level of sound, played by the
# recording that meets it: the game refuses the number at its line, or
# plays on with it held within its range. The sanitizer build runs this
# too, where a number cast past its type ends the run. Run by ctest with
# -DVURDA=<program> -DDATA=<data directory> -DWORK=<scratch directory>
# -DWPRPACK=<archive tool>.
include(${CMAKE_CURRENT_LIST_DIR}/game_run.cmake)

# number_run(WHAT ARCHIVE MEMBER FIND REPLACE RECORDING LEVEL WORLDS
# EXPECTED): the shipped data with the first FIND of MEMBER (of the
# archive ARCHIVE; "" for the settings, vurda.cfg) made REPLACE, the
# recording RECORDING played on LEVEL (from ARCHIVE, with WORLDS as the
# world list), sound and movies on. EXPECTED "plays": the level starts and
# the run ends with status 0, or where the changed number leads the hero
# elsewhere than the recording went, at the playback's own check of it;
# else the run ends with another status and EXPECTED on standard error.
function(number_run what archive member find replace recording level worlds expected)
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "${what}")
  set(folder ${WORK}/${name})
  e2e_shipped_folder(${folder})
  file(WRITE ${folder}/vurda.gam "${worlds}\r\n")
  if(NOT member STREQUAL "")
    set(members ${folder}/members)
    file(MAKE_DIRECTORY ${members})
    shipped_data_file(packed ${archive})
    execute_process(COMMAND ${WPRPACK} extract ${packed} ${members} RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${what}: wprpack extract failed")
    endif()
    file(READ ${members}/${member} text)
    string(FIND "${text}" "${find}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: ${member} lacks '${find}'")
    endif()
    string(LENGTH "${find}" length)
    string(SUBSTRING "${text}" 0 ${at} before)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${text}" ${after} -1 rest)
    # file(READ) drops the carriage returns; the game's readers need them.
    string(REPLACE "\n" "\r\n" text "${before}${replace}${rest}")
    file(WRITE ${members}/${member} "${text}")
    file(GLOB names RELATIVE ${members} ${members}/*)
    execute_process(COMMAND ${WPRPACK} create ${folder}/${archive} ${names} WORKING_DIRECTORY ${members}
      RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${what}: wprpack create failed")
    endif()
  else()
    # The settings' line FIND made REPLACE.
    file(READ ${folder}/vurda.cfg config)
    string(FIND "${config}" "${find}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: vurda.cfg lacks '${find}'")
    endif()
    string(REPLACE "${find}" "${replace}" config "${config}")
    string(REPLACE "\n" "\r\n" config "${config}")
    file(WRITE ${folder}/vurda.cfg "${config}")
  endif()
  set(world_archive -W${archive})
  if(archive STREQUAL "main.wpr")
    set(world_archive)
  endif()
  file(WRITE ${folder}/idle.txt "600000 tap Enter\n")
  if(expected STREQUAL "plays")
    vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} KEYS ${folder}/idle.txt VIRTUAL_CLOCK LABEL "${what}"
      STATUS any ARGS -P${recording} ${world_archive} ${level})
    string(FIND "${log}" "START LEVEL TEXT: ${level}" started)
    if(started EQUAL -1 OR NOT (status EQUAL 0 OR (status EQUAL 1 AND err MATCHES
        "^(Playback[A-Za-z]*: Sync error near file pos|UpdateKeyboard: Out of sync around file pos)")))
      message(FATAL_ERROR "${what}: the level did not play\n${err}\n${log}")
    endif()
  else()
    vurda_headless_run(PROGRAM ${VURDA} FOLDER ${folder} KEYS ${folder}/idle.txt VIRTUAL_CLOCK LABEL "${what}"
      STATUS nonzero ARGS -P${recording} ${world_archive} ${level})
    string(FIND "${err}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${what}: the run ended without\n${expected}\n${err}\n${log}")
    endif()
  endif()
  # Under the sanitizers: no undefined behaviour and no memory fault on the
  # way, nor on the fatal path after the refusal (what the game holds at
  # a fatal end is left to the system, as in the other damaged-file runs).
  if(err MATCHES "runtime error:|ERROR: AddressSanitizer")
    message(FATAL_ERROR "${what}: a sanitizer's report\n${err}")
  endif()
  message(STATUS "${what}: as expected")
  file(REMOVE_RECURSE ${folder})
endfunction()

set(halls "world0 HALLS")
set(depths "depths DEPTHS")
set(spire "spire SPIRE")
set(grotto "grotto GROTTO bonus1 0 0")
set(chasm "chasm CHASM bonus1 0 0")
set(bonus0 "world0 HALLS bonus0 0 0")
set(int_range "from -2147483648 to 2147483647")

# Points: a pickup's and a GAME action's are whole numbers of the int
# range; the score they add to stops at the range's end.
number_run("treasure points" bonus0.wpr TREASURE.OAT "POINTS 250" "POINTS 1e30" bonus0.rec bonus0 ${bonus0}
  "ERROR: field \"POINTS\" must lie ${int_range}, not 1e+30\nfile TREASURE.OAT line 12")
number_run("a GAME action's points" grotto.wpr G1POOL.RAT "VALUE 150" "VALUE 2147483648" grotto.rec grotto
  ${grotto} "ERROR: field \"VALUE\" must lie ${int_range}, not 2147483648\nfile G1POOL.RAT line 99")
# Health is 0..1 however much a GAME action gives: the tally counts it
# down in a moment.
number_run("a GAME action's health" grotto.wpr G1ROOST.RAT "VALUE 0.6" "VALUE 1e30" grotto.rec grotto ${grotto}
  plays)
# Animations: a frame rate far past any frame count plays; modes, repeats
# and the frames sounds start at are whole numbers of the int range.
number_run("a body's frame rate" depths.wpr BRUTE.OAT "BODY_ANIM_RATE 20" "BODY_ANIM_RATE 1e30" chief.rec depths
  ${depths} plays)
number_run("a SET_MODE mode" spire.wpr SMILL.RAT "SET_MODE ( 10 3 )" "SET_MODE ( 10 1e30 )" mill.rec spire
  ${spire} "ANIM: a SET_MODE mode lies beyond the int range: '( 10 1E30 )'\nfile SMILL.RAT line 243")
number_run("the first animation mode" spire.wpr SMILL.RAT "INITIAL_ANIMATION_MODE 0"
  "INITIAL_ANIMATION_MODE 1e30" mill.rec spire ${spire}
  "ERROR: field \"INITIAL_ANIMATION_MODE\" must lie ${int_range}, not 1e+30\nfile SMILL.RAT line 207")
number_run("an animation's repeats" spire.wpr SMILL.RAT "MAX_REPEAT 2" "MAX_REPEAT 1e30" mill.rec spire
  ${spire} "ERROR: field \"MAX_REPEAT\" must lie ${int_range}, not 1e+30\nfile SMILL.RAT line 224")
number_run("an animation's first mode" spire.wpr SMILL.RAT "INIT_MODE 1" "INIT_MODE -1e30" mill.rec spire
  ${spire} "ERROR: field \"INIT_MODE\" must lie ${int_range}, not -1e+30\nfile SMILL.RAT line 225")
number_run("an animation's last mode" spire.wpr SMILL.RAT "EXIT_MODE 0" "EXIT_MODE 2147483648" mill.rec spire
  ${spire} "ERROR: field \"EXIT_MODE\" must lie ${int_range}, not 2147483648\nfile SMILL.RAT line 226")
number_run("a sound's first frame" spire.wpr SMILL.RAT "SOUND_STARTFRAME 2" "SOUND_STARTFRAME 1e30" mill.rec
  spire ${spire} "ERROR: field \"SOUND_STARTFRAME\" must lie ${int_range}, not 1e+30\nfile SMILL.RAT line 229")
# Creatures: counts and weights whose sums and differences stay within
# the int range.
set(count_range "from -1000000 to 1000000")
number_run("a hound's bites" depths.wpr HOUND.OAT "NUM_BITES_LO 2" "NUM_BITES_LO 1e30" hound.rec depths
  ${depths} "ERROR: field \"NUM_BITES_LO\" must lie ${count_range}, not 1e+30\nfile HOUND.OAT line 83")
number_run("a hound's most bites" depths.wpr HOUND.OAT "NUM_BITES_HI 2" "NUM_BITES_HI -1e30" hound.rec depths
  ${depths} "ERROR: field \"NUM_BITES_HI\" must lie ${count_range}, not -1e+30\nfile HOUND.OAT line 84")
number_run("a chief's pounds" depths.wpr OGRECHF.OAT "NUM_POUNDS_MIN 1" "NUM_POUNDS_MIN 2147483648" chief.rec
  depths ${depths}
  "ERROR: field \"NUM_POUNDS_MIN\" must lie ${count_range}, not 2147483648\nfile OGRECHF.OAT line 70")
number_run("a chief's most pounds" depths.wpr OGRECHF.OAT "NUM_POUNDS_MAX 2" "NUM_POUNDS_MAX 1e30" chief.rec
  depths ${depths} "ERROR: field \"NUM_POUNDS_MAX\" must lie ${count_range}, not 1e+30\nfile OGRECHF.OAT line 71")
number_run("a punch's weight" depths.wpr OGRE.OAT "      PART armr" "      PART armr\n      WEIGHT 1e30"
  ogre.rec depths ${depths}
  "ERROR: field \"WEIGHT\" must lie from -2147483648 to 32767, not 1e+30\nfile OGRE.OAT line 536")
number_run("a bat's attack passes" grotto.wpr G1WORKS.RAT "ATTACK_PASS 1" "ATTACK_PASS -2147483648" works.rec
  grotto ${grotto}
  "ERROR: field \"ATTACK_PASS\" must lie from -2147483647 to 2147483647, not -2147483648\nfile G1WORKS.RAT line 213")
# Counts of the world's objects.
number_run("a counter's start" world0.wpr HALL.RAT "COUNTER 0" "COUNTER 1e30" tour0.rec world0 ${halls}
  "ERROR: field \"COUNTER\" must lie ${int_range}, not 1e+30\nfile HALL.RAT line 52")
number_run("a factory's randomness" world0.wpr FORGE.RAT "FACTORY_PERIOD_RANDOMNESS 2"
  "FACTORY_PERIOD_RANDOMNESS -1e30" forge.rec world0 ${halls}
  "ERROR: field \"FACTORY_PERIOD_RANDOMNESS\" must lie ${int_range}, not -1e+30\nfile FORGE.RAT line 71")
number_run("an inventory condition's count" depths.wpr DTUNNEL.RAT "INV_CONDITION KEY 2"
  "INV_CONDITION KEY 99999999999" hound.rec depths ${depths}
  "ERROR: the count of INV_CONDITION \"KEY 99999999999\" must lie ${int_range}\nfile DTUNNEL.RAT line 35")
number_run("a path's level at the int's end" spire.wpr SMILL.RAT "PATH_LEVEL 1" "PATH_LEVEL -2147483648"
  mill.rec spire ${spire} plays)
# Sounds: a volume or a rate far past the kit's is held to it, as is one
# of a sound that flies off with a body of immense mass.
number_run("a room's music volume" world0.wpr HALL.RAT "? SOUND THEME.XMI 0.8" "? SOUND THEME.XMI 1e30"
  tour0.rec world0 ${halls} plays)
number_run("a sound's volume" chasm.wpr C1CRYPT.RAT "SOUND_VOLUME 0.6" "SOUND_VOLUME 1e30" crypt.rec chasm
  ${chasm} plays)
number_run("a sound's rate" chasm.wpr C1CRYPT.RAT "SOUND_FREQUENCY 0.8" "SOUND_FREQUENCY 1e30" crypt.rec chasm
  ${chasm} plays)
number_run("a frog's mass" chasm.wpr FROG.OAT "MASS 30" "MASS 1e30" crypt.rec chasm ${chasm} plays)
# The settings: volumes held to the slider's 0..10, however far past the
# int range.
number_run("volumes past the int" main.wpr "" "M9\nS9" "M99999999999\nS-2147483648" tour0.rec world0 ${halls}
  plays)

# A run that passed leaves nothing behind (a failed one keeps its folder).
file(REMOVE_RECURSE ${WORK})
