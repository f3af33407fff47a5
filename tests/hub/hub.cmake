# The hub (tools/hub): its rules as units, then the real server on a free port, against SQLite
# and against a PostgreSQL 15 that each test starts in a folder of its own (skipped, saying
# so, where PostgreSQL is not installed).
file(GLOB hub_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(skyframe_hub_tests ${hub_test_sources})
target_link_libraries(skyframe_hub_tests PRIVATE skyframe_hub_core GTest::gtest GTest::gtest_main)
gtest_discover_tests(skyframe_hub_tests DISCOVERY_TIMEOUT 30)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Each test with each database; the load test runs for 15 s here (bench/hub/load.py runs the
# minute).
foreach(test runs stages hostile operations cluster)
  foreach(db sqlite postgresql)
    add_test(NAME hub.${test}.${db}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${test}_test.py
                     --hub $<TARGET_FILE:skyframe-hub> --db ${db})
    set_tests_properties(hub.${test}.${db} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                         LABELS processes)
  endforeach()
endforeach()
# The load test's clients and hubs keep several cores busy.
set_tests_properties(hub.cluster.sqlite hub.cluster.postgresql PROPERTIES PROCESSORS 4)
# The game's side: the client, the queue and the game's hub options, on SQLite.
add_test(NAME hub.client
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/client_test.py
                 --hub $<TARGET_FILE:skyframe-hub> --game $<TARGET_FILE:skyframe>
                 --client $<TARGET_FILE:skyframe-hub-client>)
set_tests_properties(hub.client PROPERTIES TIMEOUT 300 LABELS processes)
