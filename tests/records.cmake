# The game's records through its own command line, on SDL's dummy drivers. The record keeper's
# runs and replays are tested through skyframe-sim in skyframe_tests (test_records_runs.cpp).
add_test(NAME records.game_command_line
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/records/game_command_line.sh $<TARGET_FILE:skyframe>
          $<TARGET_FILE:skyframe-sim> ${CMAKE_SOURCE_DIR}/data)
set_tests_properties(records.game_command_line PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120 LABELS processes)

# The timer's frame is the picture in docs/ that a person looked at.
add_test(NAME records.timer_picture
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/records/timer_picture.sh $<TARGET_FILE:skyframe-sim>
          ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR})

# The ghost's frame is the picture in docs/ that a person looked at.
add_test(NAME records.ghost_picture
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/records/ghost_picture.sh $<TARGET_FILE:skyframe-sim>
          ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR})
