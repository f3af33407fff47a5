# The stage editor's core on the native build: problems with their lines, the enemies' timeline
# and the JSON the page reads. The page itself is tested in Chromium (tests/web).
file(GLOB editor_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(skyframe_editor_tests ${editor_test_sources})
target_link_libraries(skyframe_editor_tests PRIVATE skyframe_editor
  GTest::gtest GTest::gtest_main)
target_compile_definitions(skyframe_editor_tests PRIVATE SKYFRAME_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  SKYFRAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(skyframe_editor_tests PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(skyframe_editor_tests DISCOVERY_TIMEOUT 30)
