cmake_minimum_required(VERSION 3.21)
# Backends see only the engine's ports: no file in backends/ may reach the engine core's
# objects, components or engine instance through its quoted includes, directly or through the
# headers it includes; and the window's shared pieces in backends/common include no SDL header,
# directly or through the headers they include. Run as `cmake -DSOURCE_DIR=<repo> -P ports_include_check.cmake`.
set(forbidden
    engine/core/engine.h
    engine/core/game_object.h
    engine/core/component.h
    engine/core/facades.h
    engine/core/frame.h
    engine/core/input_resolver.h
    engine/core/scene_loader.h
    engine/core/scheduler.h)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/backends/*.h
     ${SOURCE_DIR}/backends/*.cpp)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no files under ${SOURCE_DIR}/backends")
endif()

# The quoted includes of `file` that exist below the source folder.
function(includes_of file out)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
    if(EXISTS ${SOURCE_DIR}/${name})
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(start IN LISTS files)
  # Breadth-first over the include graph, remembering who brought each header in.
  set(queue ${start})
  set(seen ${start})
  set(via_${start} "")
  while(queue)
    list(POP_FRONT queue current)
    includes_of(${current} next)
    if(start MATCHES "^backends/common/")
      file(STRINGS ${SOURCE_DIR}/${current} sdl REGEX "^[ \t]*#[ \t]*include[ \t]*<SDL")
      if(sdl)
        message(SEND_ERROR "${start}${via_${current}}: backends/common may not include ${sdl}")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
    foreach(header IN LISTS next)
      if(header IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${header})
      set(via_${header} "${via_${current}} -> ${header}")
      if(header IN_LIST forbidden)
        message(SEND_ERROR "${start}${via_${header}}: backends may not include ${header}")
        math(EXPR failures "${failures} + 1")
      else()
        list(APPEND queue ${header})
      endif()
    endforeach()
  endwhile()
endforeach()

list(LENGTH files count)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} forbidden includes in backends/")
endif()
message(STATUS "${count} files in backends/ reach none of: ${forbidden}")
