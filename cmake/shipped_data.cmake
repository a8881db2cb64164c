# The game's data as the build made it, for the scripts that ctest runs
# with -P -DDATA=<the build's data directory>. The build lists every file
# an install ships in data.manifest beside that directory
# (vurda_install_data); these helpers take the files from there, so a run
# never starts from what playing left in the data directory (player
# files, rewritten settings).
#
# shipped_data_files(<var>): the paths of every shipped file.
# shipped_data_file(<var> <name>): the path of the shipped file <name>;
#   a name the build does not ship fails the script.
# shipped_data_copy(<folder> [<name>...]): copies the named shipped files
#   into <folder>, or every shipped file when no name is given.
function(shipped_data_files var)
  get_filename_component(build "${DATA}" DIRECTORY)
  set(manifest ${build}/data.manifest)
  if(NOT EXISTS ${manifest})
    message(FATAL_ERROR "no data manifest ${manifest}: build the project first")
  endif()
  file(STRINGS ${manifest} files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

function(shipped_data_file var name)
  shipped_data_files(files)
  foreach(path ${files})
    get_filename_component(file_name ${path} NAME)
    if(file_name STREQUAL name)
      set(${var} ${path} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the build ships no data file ${name}")
endfunction()

function(shipped_data_copy folder)
  set(paths)
  if(ARGN)
    foreach(name ${ARGN})
      shipped_data_file(path ${name})
      list(APPEND paths ${path})
    endforeach()
  else()
    shipped_data_files(paths)
  endif()
  file(COPY ${paths} DESTINATION ${folder})
endfunction()
