# vurda_content_archive(ARCHIVE name.wpr TARGET target
#                       GENERATE <vcontent arguments...> GENERATED file...
#                       TEXTS file... [MADE file...])
# Runs the content builder (when GENERATE is given) into this folder's
# build directory, then packs the generated files, the text sources and
# the files MADE by other build steps (full paths) into
# ${VURDA_DATA_DIR}/ARCHIVE with wprpack, and installs the archive.
# Members go in name order (case-blind), so the same sources always give
# the same archive.
function(vurda_content_archive)
  cmake_parse_arguments(ARG "" "ARCHIVE;TARGET" "GENERATE;GENERATED;TEXTS;MADE" ${ARGN})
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
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${archive})
  vurda_install_data(${archive})
endfunction()
