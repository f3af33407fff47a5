# The simulator's pieces that both builds share, the desktop's (tools/sim/CMakeLists.txt) and
# the browser's (web/editor/CMakeLists.txt): the state objects as JSON and the devices a run
# opens, with no backend of their own; and the headless host that runs them on the headless
# backend.
add_library(skyframe_sim STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sim_devices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_names.cpp)
target_include_directories(skyframe_sim PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(skyframe_sim PUBLIC skyframe_records skyframe_run skyframe_core)

add_library(skyframe_sim_headless STATIC ${CMAKE_CURRENT_LIST_DIR}/headless_host.cpp)
target_link_libraries(skyframe_sim_headless PUBLIC skyframe_sim skyframe_platform_headless)
