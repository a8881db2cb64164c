# vurda_test_suites(TARGET PREFIX name LABEL label)
# One CTest test per test suite of a GoogleTest program, named
# PREFIX.Suite: the cases of a suite run in one process, one after the
# other, as a fixture expects; suites run in processes of their own.
# (A process per case spent more time starting the sanitized programs
# than running them.) The suites are listed from the built program.
set(VURDA_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/list_test_suites.cmake)

function(vurda_test_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;LABEL" "" ${ARGN})
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${listed}
    COMMAND ${CMAKE_COMMAND}
      -D PROGRAM=$<TARGET_FILE:${target}>
      -D OUTPUT=${listed}
      -D PREFIX=${ARG_PREFIX}
      -D LABEL=${ARG_LABEL}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -P ${VURDA_LIST_SUITES_SCRIPT}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${listed}\")\n"
    "  include(\"${listed}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
