# The real game on a virtual X display (Xvfb, xdotool and xwd from scripts/install-deps).
add_test(NAME e2e.skyframe_under_xvfb
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/skyframe_under_xvfb.sh $<TARGET_FILE:skyframe>)
# Its own X server and a real window, kept apart from the other tests' processor load so that
# the first frame's one-second limit measures the game.
set_tests_properties(e2e.skyframe_under_xvfb PROPERTIES TIMEOUT 30 RUN_SERIAL TRUE)
