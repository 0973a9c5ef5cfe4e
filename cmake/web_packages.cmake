# What the browser build takes instead of the desktop's packages: emscripten's OpenAL (linked
# with -lopenal) and no thread library; nlohmann-json, header-only, from Debian's copy through a
# folder that holds only it, so no header of the desktop's C library reaches emscripten.
add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)
set(OPENAL_INCLUDE_DIR "")
set(OPENAL_LIBRARY "-lopenal")

find_path(FF_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(FF_WEB_JSON ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${FF_WEB_JSON})
file(CREATE_LINK ${FF_NLOHMANN_DIR}/nlohmann ${FF_WEB_JSON}/nlohmann SYMBOLIC)
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE ${FF_WEB_JSON})
add_library(nlohmann_json::nlohmann_json ALIAS web_json)

# The level reader and the json library report bad input with exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
