# The desktop files, and the Debian packages CPack makes: built once into packages/ and checked
# by lintian.
find_program(SKYFRAME_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(SKYFRAME_APPSTREAMCLI appstreamcli REQUIRED)
find_program(SKYFRAME_LINTIAN lintian REQUIRED)

add_test(NAME packaging.desktop_entry
         COMMAND ${SKYFRAME_DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/packaging/skyframe.desktop)
add_test(NAME packaging.metainfo
         COMMAND ${SKYFRAME_APPSTREAMCLI} validate --no-net --explain
                 ${CMAKE_BINARY_DIR}/packaging/skyframe.metainfo.xml)

set(packages ${CMAKE_BINARY_DIR}/packages)
add_test(NAME packaging.debs
  COMMAND sh -c "rm -rf \"$1\" && \"$2\" --config \"$3\" -B \"$1\"" sh
          ${packages} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(packaging.debs PROPERTIES FIXTURES_SETUP skyframe_debs TIMEOUT 120)

add_test(NAME packaging.lintian
  COMMAND sh -c "\"$1\" --fail-on error \"$2\"/*.deb" sh ${SKYFRAME_LINTIAN} ${packages})
set_tests_properties(packaging.lintian PROPERTIES FIXTURES_REQUIRED skyframe_debs TIMEOUT 120)
