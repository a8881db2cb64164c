# Build helpers shared by every subsystem.

# Compile options of all project code: C++20, the repository root on the
# include path ("core/resource.h"). Warnings are errors where the project
# asks for it (the presets and CI set VURDA_WERROR); a packager's plain
# build with another compiler or optimiser level only warns.
option(VURDA_WERROR "Treat compiler warnings as errors" OFF)
add_library(vurda_options INTERFACE)
target_compile_features(vurda_options INTERFACE cxx_std_20)
target_compile_options(vurda_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(VURDA_WERROR)
  target_compile_options(vurda_options INTERFACE -Werror)
endif()
target_include_directories(vurda_options INTERFACE ${PROJECT_SOURCE_DIR})

# Sanitizer builds link the leak checker's defaults into every program
# and test made after this point (cmake/sanitizer_defaults.cpp).
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  add_library(sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
  link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:sanitizer_defaults>")
endif()

# vurda_library(NAME [DEPS dep...])
# One static library per subsystem, made of every .cpp file in the
# calling directory (recursively). A folder without sources yet gives an
# interface library so that its dependents still configure.
set(VURDA_UNITY_BATCH 8 CACHE STRING "Library files compiled together (0: all)")
function(vurda_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vurda_options ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VURDA_UNITY_BATCH})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vurda_options ${ARG_DEPS})
  endif()
endfunction()

# vurda_library_from(NAME DIRS dir... [EXCLUDE file...] DEPS dep...)
# One static library made of every .cpp file under the given folders of
# the calling directory: for a subsystem whose areas are libraries of
# their own (graphics).
function(vurda_library_from name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC vurda_options ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VURDA_UNITY_BATCH})
endfunction()

# Libraries are linked in the order of their dependencies, never as a
# group, so the linker refuses a call that goes up the layers. The one
# deliberate exception is the set of platform operations that both
# platform layers define under the same names (declared in
# platform/common, called from the core up): the core links
# vurda_platform, which stands for the platform layer of the program
# being linked, named by its VURDA_PLATFORM property (platform_dos,
# platform_win, or platform_fake for tests and benchmarks). A program
# without one (a build tool) defines the exit point itself.
add_library(vurda_platform INTERFACE)
target_link_libraries(vurda_platform INTERFACE "$<TARGET_PROPERTY:VURDA_PLATFORM>")

# vurda_platform_of(TARGET [platform]): the platform layer TARGET links.
function(vurda_platform_of target)
  if(ARGN)
    set_target_properties(${target} PROPERTIES VURDA_PLATFORM ${ARGN})
  endif()
endfunction()

# vurda_layer_check(LIB [PLATFORM lib])
# A tiny program that takes every object of LIB and links it with only
# what LIB depends on (and the platform layer given): it links when LIB
# leaves no symbol undefined. Built by the layer_check target
# (cmake/layers.cmake).
function(vurda_layer_check lib)
  cmake_parse_arguments(ARG "" "PLATFORM" "" ${ARGN})
  set(main ${PROJECT_BINARY_DIR}/layer_check/main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(layer_check_${lib} EXCLUDE_FROM_ALL ${main})
  target_link_libraries(layer_check_${lib} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive ${lib})
  if(ARG_PLATFORM)
    vurda_platform_of(layer_check_${lib} ${ARG_PLATFORM})
  endif()
  add_dependencies(layer_check_${lib} ${lib})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/test_suites.cmake)

# vurda_test(NAME LABEL label [PLATFORM lib] [SOURCES ...] [LIBS ...])
# One GoogleTest binary per subsystem; sources default to every .cpp
# file of the calling directory. CTest runs each test suite as a process
# of its own, inside a temporary folder of its own
# (tests/support/test_main.cpp), where fixtures may write files; it is
# removed when the process ends.
function(vurda_test name)
  cmake_parse_arguments(ARG "" "LABEL;PLATFORM" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vurda_options ${ARG_LIBS} test_support
    GTest::gtest GTest::gmock test_main)
  vurda_platform_of(${name} ${ARG_PLATFORM})
  target_compile_definitions(${name} PRIVATE
    VURDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VURDA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # Test files are compiled in batches: the test framework's header costs
  # more than most test files. Names at file scope must differ between
  # the test files of one program. A fixture class in an anonymous
  # namespace is fine in a test program, whatever the batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  string(REGEX REPLACE "_tests$" "" prefix ${name})
  vurda_test_suites(${name} PREFIX ${prefix} LABEL ${ARG_LABEL})
endfunction()

# vurda_bench(NAME [PLATFORM lib] SOURCES ... LIBS ...)
function(vurda_bench name)
  cmake_parse_arguments(ARG "" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vurda_options ${ARG_LIBS}
    benchmark::benchmark benchmark::benchmark_main)
  vurda_platform_of(${name} ${ARG_PLATFORM})
endfunction()

# Installed layout: the programs and tools in bin/, the game's data in
# share/vurda/, where the programs look after the current folder.
include(GNUInstallDirs)
set(VURDA_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vurda)

# vurda_install_data(file...): files of the data directory to install.
# A file that playing or the setup program rewrites in the build's data
# directory is installed from where the build made it instead (see
# vurda_data_copy), so an install ships the data as built. Each file is
# also listed in the data manifest (below).
function(vurda_install_data)
  install(FILES ${ARGN} DESTINATION ${VURDA_INSTALL_DATA_DIR})
  set_property(GLOBAL APPEND PROPERTY VURDA_SHIPPED_DATA ${ARGN})
endfunction()

# The data manifest, <build>/data.manifest beside the data directory: the
# path of every file an install ships, one a line, as the build made it.
# Test runs copy their data from it (cmake/shipped_data.cmake), never
# what playing left in the data directory (players, rewritten settings).
# Written once every directory has named its files.
function(vurda_write_data_manifest)
  get_property(files GLOBAL PROPERTY VURDA_SHIPPED_DATA)
  list(JOIN files "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/data.manifest CONTENT "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vurda_write_data_manifest)

# vurda_data_copy(OUTPUTS var FILES made...): copies each file the build
# made elsewhere into the data directory (again only when the made file
# changes) and installs the made file. var receives the copies' paths.
function(vurda_data_copy)
  cmake_parse_arguments(ARG "" "OUTPUTS" "FILES" ${ARGN})
  set(copies)
  foreach(made ${ARG_FILES})
    get_filename_component(name ${made} NAME)
    add_custom_command(OUTPUT ${VURDA_DATA_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${made} ${VURDA_DATA_DIR}/${name}
      DEPENDS ${made}
      VERBATIM)
    list(APPEND copies ${VURDA_DATA_DIR}/${name})
  endforeach()
  vurda_install_data(${ARG_FILES})
  set(${ARG_OUTPUTS} ${copies} PARENT_SCOPE)
endfunction()
