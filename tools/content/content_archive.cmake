# vurda_content_archive(ARCHIVE name.wpr TARGET target
#                       GENERATE <vcontent arguments...> GENERATED file...
#                       TEXTS file... [MADE file...] [LOOSE file...])
# Runs the content builder (when GENERATE is given) into this folder's
# build directory, then packs the generated files, the text sources and
# the files MADE by other build steps (full paths) into
# ${VURDA_DATA_DIR}/ARCHIVE with wprpack, and installs the archive.
# Members go in name order (case-blind), so the same sources always give
# the same archive. Each LOOSE text source (full path) is shipped beside
# the archive instead of in it, as a loose compressed file (its name's
# last character replaced by '_'), which the game reads from its folder
# when no archive holds the resource.
function(vurda_content_archive)
  cmake_parse_arguments(ARG "" "ARCHIVE;TARGET" "GENERATE;GENERATED;TEXTS;MADE;LOOSE" ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/gen)
  set(generated)
  foreach(name ${ARG_GENERATED})
    list(APPEND generated ${gen_dir}/${name})
  endforeach()
  if(ARG_GENERATE)
    add_custom_command(OUTPUT ${generated}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen_dir}
      COMMAND $<TARGET_FILE:vcontent> ${ARG_GENERATE}
      DEPENDS vcontent ${ARG_TEXTS}
      COMMENT "Generating the assets of ${ARG_ARCHIVE}"
      VERBATIM)
  endif()
  set(keyed)
  foreach(path ${ARG_TEXTS} ${generated} ${ARG_MADE})
    get_filename_component(name ${path} NAME)
    list(APPEND keyed "${name}|${path}")
  endforeach()
  list(SORT keyed CASE INSENSITIVE)
  set(paths)
  foreach(entry ${keyed})
    string(REGEX REPLACE "^[^|]*\\|" "" path "${entry}")
    list(APPEND paths ${path})
  endforeach()
  set(archive ${VURDA_DATA_DIR}/${ARG_ARCHIVE})
  add_custom_command(OUTPUT ${archive}
    COMMAND $<TARGET_FILE:wprpack> create ${archive} ${paths}
    DEPENDS wprpack ${paths}
    COMMENT "Packing ${ARG_ARCHIVE}"
    VERBATIM)
  set(loose)
  foreach(path ${ARG_LOOSE})
    get_filename_component(name ${path} NAME)
    string(REGEX REPLACE ".$" "_" name "${name}")
    add_custom_command(OUTPUT ${VURDA_DATA_DIR}/${name}
      COMMAND $<TARGET_FILE:vcontent> loose ${path} ${VURDA_DATA_DIR}/${name}
      DEPENDS vcontent ${path}
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND loose ${VURDA_DATA_DIR}/${name})
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${archive} ${loose})
  vurda_install_data(${archive} ${loose})
endfunction()

# vurda_world_assets(TARGET target LEVELS level...)
# One run of the content builder for a folder of sources whose levels go
# into archives of their own: the palette, the textures, each level's
# texture animations and room meshes, and the world's models, sounds and
# music, into this folder's build directory. The level archives of the
# folder, made before with vurda_level_archive, name the target as their
# ASSETS; the run makes every file they take.
function(vurda_world_assets)
  cmake_parse_arguments(ARG "" "TARGET" "LEVELS" ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/gen)
  get_property(generated DIRECTORY PROPERTY VURDA_ASSETS_${ARG_TARGET})
  list(REMOVE_DUPLICATES generated)
  list(TRANSFORM generated PREPEND ${gen_dir}/)
  list(GET ARG_LEVELS 0 first)
  list(SUBLIST ARG_LEVELS 1 -1 others)
  file(GLOB sources ${CMAKE_CURRENT_SOURCE_DIR}/*.lev ${CMAKE_CURRENT_SOURCE_DIR}/*.POR)
  string(JOIN ", " names ${ARG_LEVELS})
  add_custom_command(OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen_dir}
    COMMAND $<TARGET_FILE:vcontent> world ${CMAKE_CURRENT_SOURCE_DIR} ${first} ${gen_dir} ${others}
    DEPENDS vcontent ${sources}
    COMMENT "Generating the assets of ${names}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} DEPENDS ${generated})
endfunction()

# vurda_level_archive(LEVEL name TARGET target ROOMS room...
#                     [ASSETS target] [TEXTS file...] [GENERATED file...]
#                     [MADE file...] [LOOSE file...])
# A level's archive LEVEL.wpr made from this folder: the level file
# LEVEL.lev with its surfaces (LEVEL.sat, LEVEL.tsm), every room's room
# file (.RAT) and portal list (.POR) with the mesh (.vrx) the content
# builder makes for it, the palette, the textures and LEVEL.tan, and the
# folder's other TEXTS, the builder's other GENERATED assets and the
# files MADE by other build steps; the folder's LOOSE texts are shipped
# beside the archive as loose compressed files. Without ASSETS the
# content builder runs for this level alone; with it, the files come from
# that target's run (vurda_world_assets).
function(vurda_level_archive)
  cmake_parse_arguments(ARG "" "LEVEL;TARGET;ASSETS" "ROOMS;TEXTS;GENERATED;MADE;LOOSE" ${ARGN})
  set(texts ${ARG_LEVEL}.lev ${ARG_LEVEL}.sat ${ARG_LEVEL}.tsm ${ARG_TEXTS})
  set(generated mappal.pal level001.txl ${ARG_LEVEL}.tan ${ARG_GENERATED})
  foreach(room ${ARG_ROOMS})
    list(APPEND texts ${room}.RAT ${room}.POR)
    list(APPEND generated ${room}.vrx)
  endforeach()
  list(TRANSFORM texts PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(loose ${ARG_LOOSE})
  list(TRANSFORM loose PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(ARG_ASSETS)
    set(generate)
    set_property(DIRECTORY APPEND PROPERTY VURDA_ASSETS_${ARG_ASSETS} ${generated})
  else()
    set(generate GENERATE world ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_LEVEL} ${CMAKE_CURRENT_BINARY_DIR}/gen)
  endif()
  vurda_content_archive(ARCHIVE ${ARG_LEVEL}.wpr TARGET ${ARG_TARGET}
    ${generate}
    GENERATED ${generated}
    TEXTS ${texts}
    MADE ${ARG_MADE}
    LOOSE ${loose})
  if(ARG_ASSETS)
    add_dependencies(${ARG_TARGET} ${ARG_ASSETS})
  endif()
endfunction()
