# The desktop files and the manual page, and the Debian packages CPack makes: built once into
# packages/, checked by lintian, and the game's package unpacked into a throwaway root and
# started from there.
find_program(SKYFRAME_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(SKYFRAME_APPSTREAMCLI appstreamcli REQUIRED)
find_program(SKYFRAME_LINTIAN lintian REQUIRED)

add_test(NAME packaging.desktop_entry
         COMMAND ${SKYFRAME_DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/packaging/skyframe.desktop)
add_test(NAME packaging.metainfo
         COMMAND ${SKYFRAME_APPSTREAMCLI} validate --no-net --explain
                 ${CMAKE_BINARY_DIR}/packaging/skyframe.metainfo.xml)

foreach(page skyframe.6 skyframe-sim.1 skyframe-solve.1 skyframe-assetgen.1 skyframe-hub.1)
  get_filename_component(program ${page} NAME_WLE)
  add_test(NAME packaging.man_page_lists_options.${program}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/man_page_lists_options.sh
                   $<TARGET_FILE:${program}> ${CMAKE_BINARY_DIR}/packaging/${page})
endforeach()

set(packages ${CMAKE_BINARY_DIR}/packages)
# Under the strictest umask, which must not reach the modes inside the packages.
add_test(NAME packaging.debs
  COMMAND sh -c "umask 077 && rm -rf \"$1\" && \"$2\" --config \"$3\" -B \"$1\"" sh
          ${packages} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(packaging.debs PROPERTIES FIXTURES_SETUP skyframe_debs TIMEOUT 120)

add_test(NAME packaging.lintian
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lintian.sh ${SKYFRAME_LINTIAN} ${packages}
          $<IF:$<CONFIG:Release>,1,0>)
set_tests_properties(packaging.lintian PROPERTIES FIXTURES_REQUIRED skyframe_debs TIMEOUT 120)

# The package names the README gives are those CPack makes (the version among them).
add_test(NAME packaging.readme_names_the_packages
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/readme_names_the_packages.sh
                 ${CMAKE_SOURCE_DIR}/README.md ${packages})
set_tests_properties(packaging.readme_names_the_packages PROPERTIES FIXTURES_REQUIRED skyframe_debs)

add_test(NAME packaging.installed_game
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_game.sh ${packages} ${PROJECT_VERSION}
          ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
# Its own X server and a real window, like the other end-to-end test.
set_tests_properties(packaging.installed_game PROPERTIES
  FIXTURES_REQUIRED skyframe_debs TIMEOUT 90 RUN_SERIAL TRUE LABELS x11)

# The hub's package unpacked with the game's: the installed hub replays a run on the installed
# data.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME packaging.installed_hub
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_hub.py ${packages}
          ${PROJECT_VERSION})
set_tests_properties(packaging.installed_hub PROPERTIES FIXTURES_REQUIRED skyframe_debs TIMEOUT 120)

# The game built twice from copies of the sources in two folders, under two umasks: the same
# package bytes.
add_test(NAME packaging.reproducible_debs
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/reproducible_debs.sh ${CMAKE_SOURCE_DIR}
                 ${SKYFRAME_LINTIAN})
set_tests_properties(packaging.reproducible_debs PROPERTIES TIMEOUT 1200)
