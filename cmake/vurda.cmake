# Build helpers shared by every subsystem.

# Compile options of all project code: C++20, warnings as errors, the
# repository root on the include path ("core/resource.h").
add_library(vurda_options INTERFACE)
target_compile_features(vurda_options INTERFACE cxx_std_20)
target_compile_options(vurda_options INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter)
target_include_directories(vurda_options INTERFACE ${PROJECT_SOURCE_DIR})

# vurda_library(NAME [DEPS dep...])
# One static library per subsystem, made of every .cpp file in the
# calling directory (recursively). A folder without sources yet gives an
# interface library so that its dependents still configure.
function(vurda_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vurda_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vurda_options ${ARG_DEPS})
  endif()
endfunction()

# vurda_link_group(TARGET lib...)
# Static libraries of the game call each other both ways at link time
# (the core's exit path calls the platform's ExitProgram, the platform
# calls the core): link them as one group so the order never matters.
function(vurda_link_group target)
  target_link_libraries(${target} PRIVATE -Wl,--start-group ${ARGN} -Wl,--end-group)
endfunction()

# vurda_test(NAME LABEL label [SOURCES ...] [LIBS ...])
# One GoogleTest binary per subsystem; sources default to every .cpp
# file of the calling directory. Each test process runs inside a
# temporary folder of its own (tests/support/test_main.cpp), where
# fixtures may write files; it is removed when the process ends.
function(vurda_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vurda_options GTest::gtest GTest::gmock)
  vurda_link_group(${name} ${ARG_LIBS} test_support)
  target_link_libraries(${name} PRIVATE test_main)
  target_compile_definitions(${name} PRIVATE
    VURDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VURDA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# vurda_bench(NAME SOURCES ... LIBS ...)
function(vurda_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vurda_options benchmark::benchmark)
  vurda_link_group(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
endfunction()

# Installed layout: the programs and tools in bin/, the game's data in
# share/vurda/, where the programs look after the current folder.
include(GNUInstallDirs)
set(VURDA_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vurda)

# vurda_install_data(file...): files of the data directory to install.
function(vurda_install_data)
  install(FILES ${ARGN} DESTINATION ${VURDA_INSTALL_DATA_DIR})
endfunction()
