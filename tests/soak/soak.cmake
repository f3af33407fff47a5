# The soak: the game played with random keys for a million ticks (or as many as asked), across
# every stage, with the run list checked after every tick and the peak memory after the first
# 10,000 ticks held to within 1 MiB. A short run is one of the tests; the million-tick run is
# done by hand, under the sanitizers too (the asan preset).
add_executable(skyframe-soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(skyframe-soak PRIVATE skyframe_sim_headless)
target_compile_definitions(skyframe-soak PRIVATE SKYFRAME_SOAK_DATA="${CMAKE_SOURCE_DIR}/data")

add_test(NAME soak_30000_ticks COMMAND skyframe-soak --ticks 30000)
set_tests_properties(soak_30000_ticks PROPERTIES TIMEOUT 300)
