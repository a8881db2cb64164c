# The include check (target include_check, run by CI): no file of a
# library includes a header of a library above it. Each library's folders
# and the libraries it may include from, lowest first; a header of a
# folder named nowhere here (programs, tools, tests) may include anything.
# Run: cmake -DROOT=<source dir> -P cmake/include_check.cmake

cmake_minimum_required(VERSION 3.20)

# library | its folders | the libraries below it that it may include
set(layers
  "base|base|"
  "host|host|base"
  "platform_pc|platform/pc|base host"
  "platform_win32|platform/win32|base host"
  "kits_sound|kits/sound|base host"
  "kits_movie|kits/movie|base host kits_sound"
  "core|core|base host"
  "platform_common|platform/common|base host core"
  "graphics_raster|graphics/raster|base core"
  "graphics_video|graphics/video graphics/bitmap graphics/bmp|base core platform_common graphics_raster"
  "graphics_models|graphics/textures graphics/models graphics/anim|base core platform_common graphics_raster graphics_video"
  "graphics_render|graphics/render|base core platform_common graphics_raster graphics_video graphics_models"
  "world|world|base core platform_common graphics_raster graphics_video graphics_models graphics_render"
  "actors|actors|base core platform_common graphics_raster graphics_video graphics_models graphics_render world"
  "shell|shell|base core platform_common graphics_raster graphics_video graphics_models graphics_render world actors kits_sound kits_movie host"
  "platform_dos|platform/dos|base host platform_pc core platform_common"
  "platform_win|platform/win|base host platform_win32 core platform_common"
  "setup|setup|base host platform_pc kits_sound"
  "emulator|emulator|base host platform_pc")

# Folder -> library.
set(folders)
foreach(row ${layers})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 lib)
  list(GET fields 1 dirs)
  string(REPLACE " " ";" dirs "${dirs}")
  foreach(dir ${dirs})
    list(APPEND folders "${dir}")
    set(owner_${dir} ${lib})
  endforeach()
endforeach()

# The library of an included path, by its longest folder prefix.
function(library_of path out)
  set(found "")
  set(best 0)
  foreach(dir ${folders})
    string(LENGTH "${dir}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${dir}/" AND n GREATER best)
      set(found ${owner_${dir}})
      set(best ${n})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(row ${layers})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 lib)
  list(GET fields 1 dirs)
  list(LENGTH fields n)
  set(allowed "")
  if(n GREATER 2)
    list(GET fields 2 allowed)
  endif()
  string(REPLACE " " ";" dirs "${dirs}")
  string(REPLACE " " ";" allowed "${allowed}")
  foreach(dir ${dirs})
    file(GLOB_RECURSE files "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.c")
    foreach(file ${files})
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${line}")
        library_of("${path}" target)
        if(target STREQUAL "" OR target STREQUAL lib)
          continue()
        endif()
        list(FIND allowed ${target} at)
        if(at LESS 0)
          file(RELATIVE_PATH rel "${ROOT}" "${file}")
          message(STATUS "${rel}: includes ${path} (${target} is not below ${lib})")
          math(EXPR faults "${faults} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes run against the layers")
endif()
message(STATUS "No include runs against the layers")
