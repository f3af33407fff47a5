# The solver's search, its human-paced player and its proofs on the headless game, for both
# builds: the desktop's (tools/solve/CMakeLists.txt) and the browser's
# (web/editor/CMakeLists.txt).
add_library(skyframe_solve STATIC
  ${CMAKE_CURRENT_LIST_DIR}/distance_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hazard_margin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/human.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/limit_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/medals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_key.cpp)
target_include_directories(skyframe_solve PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(skyframe_solve PUBLIC skyframe_sim_headless)
