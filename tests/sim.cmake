# The simulator: its key scripts, command line and JSON pieces are unit-tested in
# skyframe_tests; whole runs are tested through the skyframe-sim program, one process a run.
target_link_libraries(skyframe_tests PRIVATE skyframe_sim_program)
add_dependencies(skyframe_tests skyframe-sim)
target_compile_definitions(skyframe_tests PRIVATE
  SKYFRAME_SIM_EXE="$<TARGET_FILE:skyframe-sim>"
  SKYFRAME_SIM_STAGES="${CMAKE_SOURCE_DIR}/tests/data/sim/stage")

# Recording from the real keyboard: a window on a virtual X display, keys sent with xdotool.
find_program(SKYFRAME_XDOTOOL xdotool)
if(SKYFRAME_XDOTOOL)
  add_test(NAME sim.record_from_keyboard
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sim/record_from_keyboard.sh
            $<TARGET_FILE:skyframe-sim> ${CMAKE_SOURCE_DIR}/data
            ${CMAKE_SOURCE_DIR}/tests/data/sim/stage)
  set_tests_properties(sim.record_from_keyboard PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 60 LABELS x11)
  add_test(NAME sim.viewer_holds_its_last_frame
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sim/viewer_holds_last_frame.sh
            $<TARGET_FILE:skyframe-sim> ${CMAKE_SOURCE_DIR}/data)
  set_tests_properties(sim.viewer_holds_its_last_frame PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 60 LABELS x11)
endif()

# The example key script and trace in docs/ stay what the simulator gives.
add_test(NAME sim.docs_example
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sim/docs_example.sh $<TARGET_FILE:skyframe-sim>
          ${CMAKE_SOURCE_DIR})

# The Python bot on the simulator's page plays through --step and prints what the page says.
# (python3 comes with scripts/install-deps.)
add_test(NAME sim.step_example
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sim/step_example.sh $<TARGET_FILE:skyframe-sim>
          ${CMAKE_SOURCE_DIR})
set_tests_properties(sim.step_example PROPERTIES LABELS processes)
