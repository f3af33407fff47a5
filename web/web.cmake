# The browser build (the web preset, on Emscripten): the game, shell and platform libraries of
# the desktop on the web backend (src/platform/web). Writes skyframe.js, skyframe.wasm and
# skyframe.data (the data folder) into the build folder; scripts/build-web puts them beside
# web/index.html into the site.

# The names the modules share with the page's scripts, for every module of the site.
include(web/page_names.cmake)

# The game page's module: its entry (web/game_main.cpp) stands on the shell and the web
# backend, as the tools stand on the game; its test mode reads the simulator's key scripts, and
# the editor's Play starts a game at a stage as the simulator does.
file(GLOB platform_web_sources CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(skyframe web/game_main.cpp web/test_mode.cpp web/editor_play.cpp
  web/page_assist.cpp web/page_bridge.cpp web/page_stages.cpp web/records_page.cpp
  web/title_page.cpp web/splits_page.cpp web/race_page.cpp web/hub_page.cpp
  ${platform_web_sources})
target_link_libraries(skyframe PRIVATE skyframe_shell skyframe_run skyframe_core)

# The game's data as the page's files, the folders at the root of its file system, where the
# game opens them relative to the current directory; the expert pack with its proofs as the
# data folder holds it, for the title's choice of sets.
set(web_data_dirs bmp sound stage replays stages-expert)
set(web_preload)
set(web_data_files)
foreach(dir ${web_data_dirs})
  list(APPEND web_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/${dir}@/${dir}")
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/${dir}/*)
  list(APPEND web_data_files ${files})
endforeach()
target_link_options(skyframe PRIVATE ${web_preload}
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[callMain,ccall]")
set_target_properties(skyframe PROPERTIES LINK_DEPENDS "${web_data_files}")

# Further modules of the site (the stage editor) each come in a folder of their own.
file(GLOB web_dirs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*/CMakeLists.txt)
foreach(file ${web_dirs})
  get_filename_component(dir ${file} DIRECTORY)
  add_subdirectory(${dir})
endforeach()
