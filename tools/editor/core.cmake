# The stage editor's view of the game: the game's own loader, enemies and balls run on a stage
# file's text, the problems of a file with their lines, and all of it as JSON for the page. The
# browser's modules (web/editor/CMakeLists.txt) are built on it, and the desktop's tests.
add_library(skyframe_editor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/editor_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_timeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stage_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stage_proof.cpp)
target_include_directories(skyframe_editor PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(skyframe_editor PUBLIC skyframe_solve)
