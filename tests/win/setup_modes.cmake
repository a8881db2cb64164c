# Every video mode vconfig offers starts winvurda: in a copy of the data
# as it ships, vconfig chooses each entry of its mode list in turn (Home,
# then Down to the entry, Enter, then Done) and winvurda then starts for
# the first time in the mode vconfig wrote, shows its player shell in that
# size and ends through QUIT. Run by ctest with -DVCONFIG=<program> -DWINVURDA=<program>
# -DDATA=<data folder> -DWORK=<scratch folder> -DKEYS=<winvurda's key script>.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/headless_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shipped_data.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
shipped_data_copy(${WORK})

# choose_mode(KEYS VARIABLE): vconfig's run on the key script's lines
# between opening the video dialog and choosing; VARIABLE: the R line it
# wrote.
function(choose_mode keys variable)
  file(WRITE ${WORK}/setup_keys.txt "1000 tap Enter\n2000 tap Home\n${keys}+1000 tap Enter\n"
    "+1000 tap Down\n+1000 tap Down\n+1000 tap Enter\n")
  # Done ends vconfig with status 3.
  vurda_headless_run(PROGRAM ${VCONFIG} FOLDER ${WORK} KEYS ${WORK}/setup_keys.txt VIRTUAL_CLOCK
    STATUS 3)
  file(STRINGS ${WORK}/vurda.cfg config LIMIT_COUNT 1)
  set(${variable} "${config}" PARENT_SCOPE)
endfunction()

# The list's last entry, then each entry from the first until it.
choose_mode("+100 tap End\n" last)
set(downs "")
set(previous "")
foreach(entry RANGE 128)
  choose_mode("${downs}" line)
  string(APPEND downs "+100 tap Down\n")
  if(line STREQUAL previous)
    continue()  # the VGA mode and the VESA one of the same size
  endif()
  set(previous "${line}")
  if(NOT line MATCHES "^R([0-9]+)x([0-9]+)x[0-9]+ [01]$")
    message(FATAL_ERROR "vconfig wrote the R line '${line}'")
  endif()
  set(size "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
  # Each start is a first one: the key script answers the name prompt.
  file(GLOB players ${WORK}/player.lst ${WORK}/*.plr)
  file(REMOVE ${players} ${WORK}/shell.png)
  vurda_headless_run(PROGRAM ${WINVURDA} FOLDER ${WORK} KEYS ${KEYS} VIRTUAL_CLOCK LABEL "${line}"
    SCREENSHOT ${WORK}/shell.png)
  png_size(${WORK}/shell.png shown)
  if(NOT shown STREQUAL size)
    message(FATAL_ERROR "winvurda showed ${line} in ${shown}")
  endif()
  if(line STREQUAL last)
    # A run that passed leaves nothing behind (a failed one keeps its folder).
    file(REMOVE_RECURSE ${WORK})
    return()
  endif()
endforeach()
message(FATAL_ERROR "vconfig's mode list did not reach its last entry '${last}'")
