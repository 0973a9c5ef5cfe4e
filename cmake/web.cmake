# The browser build: the game on a canvas (backends/web), its entry (app/web), the store on
# localStorage, and the page (index.html, fridgefill.js, fridgefill.wasm, fridgefill.data with
# the assets) in the build folder.
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/backends/web/*.cpp)
add_library(backend_web STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(backend_web PUBLIC backend_common engine_ports audio_openal)

# The command line's reading, the script runner, the run loop and the boot, as the desktop has
# them; the desktop's own entry, window choice, save lock and SQLite store stay out.
set(WEB_APP_SOURCES
    ${CMAKE_SOURCE_DIR}/app/boot.cpp
    ${CMAKE_SOURCE_DIR}/app/options.cpp
    ${CMAKE_SOURCE_DIR}/app/platform_services.cpp
    ${CMAKE_SOURCE_DIR}/app/run_loop.cpp
    ${CMAKE_SOURCE_DIR}/app/script_runner.cpp
    ${CMAKE_SOURCE_DIR}/app/selectors.cpp
    ${CMAKE_SOURCE_DIR}/app/web/web_main.cpp)
set(FF_PAGE ${CMAKE_SOURCE_DIR}/backends/web/page)
add_executable(fridgefill ${WEB_APP_SOURCES})
# The store's area on the page's localStorage, which only the browser has.
file(GLOB WEB_PREFS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ports/prefs_localstorage/*_web.cpp)
target_sources(prefs_localstorage PRIVATE ${WEB_PREFS_SOURCES})
target_link_libraries(fridgefill PRIVATE scenes backend_web prefs_localstorage)
target_compile_definitions(fridgefill PRIVATE FF_VERSION="${PROJECT_VERSION}")
target_link_options(
  fridgefill PRIVATE
  "SHELL:--pre-js ${FF_PAGE}/page.js"
  "SHELL:--pre-js ${FF_PAGE}/painter.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,addRunDependency,removeRunDependency,FS")
set_target_properties(fridgefill PROPERTIES SUFFIX ".js" LINK_DEPENDS
                      "${FF_PAGE}/page.js;${FF_PAGE}/painter.js")
set(FF_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is written")
set_target_properties(fridgefill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FF_WEB_OUT})
configure_file(${FF_PAGE}/index.html ${FF_WEB_OUT}/index.html COPYONLY)
