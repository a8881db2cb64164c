# The layer check (target layer_check, run by CI): every library linked
# alone into a tiny program with only the libraries it depends on, and,
# for game code, the fake platform layer; then no symbol defined by two
# libraries apart from the platform operations that each platform layer
# defines under the same names.

# Game code below the platform layers, checked with the fake platform.
set(vurda_game_libraries
  core platform_common graphics_raster graphics_video graphics_models graphics_render
  world actors shell asset_writers)
# Libraries that need no platform layer, and the platform layers.
set(vurda_lower_libraries host platform_pc platform_win32 kits_sound kits_movie
  setup emulator platform_dos platform_win)

function(vurda_is_static lib out)
  set(result FALSE)
  if(TARGET ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      set(result TRUE)
    endif()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(vurda_checked_archives)
foreach(lib ${vurda_lower_libraries})
  vurda_is_static(${lib} is_static)
  if(is_static)
    if(lib MATCHES "^platform_(dos|win)$")
      vurda_layer_check(${lib} PLATFORM ${lib})
    else()
      vurda_layer_check(${lib})
    endif()
    list(APPEND vurda_checked_archives $<TARGET_FILE:${lib}>)
  endif()
endforeach()
if(TARGET platform_fake)
  foreach(lib ${vurda_game_libraries})
    vurda_is_static(${lib} is_static)
    if(is_static)
      vurda_layer_check(${lib} PLATFORM platform_fake)
      list(APPEND vurda_checked_archives $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
endif()

# The fake platform, the stand-ins and the test support are in the
# duplicate check too: a stand-in must not define what a real library does.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/support AND TARGET platform_fake)
  get_property(support_targets DIRECTORY ${PROJECT_SOURCE_DIR}/tests/support
    PROPERTY BUILDSYSTEM_TARGETS)
  foreach(lib ${support_targets})
    vurda_is_static(${lib} is_static)
    if(is_static)
      list(APPEND vurda_checked_archives $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
endif()

set(vurda_platform_archives)
foreach(lib platform_dos platform_win platform_fake)
  vurda_is_static(${lib} is_static)
  if(is_static)
    list(APPEND vurda_platform_archives $<TARGET_FILE:${lib}>)
  endif()
endforeach()

set(vurda_check_programs)
foreach(lib ${vurda_lower_libraries} ${vurda_game_libraries})
  if(TARGET layer_check_${lib})
    list(APPEND vurda_check_programs layer_check_${lib})
  endif()
endforeach()
string(REPLACE ";" "|" archive_arg "${vurda_checked_archives}")
string(REPLACE ";" "|" platform_arg "${vurda_platform_archives}")
add_custom_target(layer_check
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DARCHIVES=${archive_arg}"
          "-DPLATFORM_ARCHIVES=${platform_arg}"
          -P ${PROJECT_SOURCE_DIR}/cmake/duplicate_symbols.cmake
  VERBATIM)
add_dependencies(layer_check ${vurda_check_programs})

# The include check: no file includes a header of a library above its own.
add_custom_target(include_check
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/include_check.cmake
  VERBATIM)
