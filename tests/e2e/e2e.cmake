# The real game on a virtual X display (Xvfb, xdotool and xwd from scripts/install-deps).
add_test(NAME e2e.skyframe_under_xvfb
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/skyframe_under_xvfb.sh $<TARGET_FILE:skyframe>)
# Its own X server and a real window, kept apart from the other tests' processor load so that
# the first frame's one-second limit measures the game.
set_tests_properties(e2e.skyframe_under_xvfb PROPERTIES TIMEOUT 60 RUN_SERIAL TRUE LABELS x11)
# Pause, taps, the settings file and the messages, on its own virtual display.
add_test(NAME e2e.player_comforts
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/player_comforts.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.player_comforts PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE LABELS x11)
# A lost X server, no display at all, and signals while a message box is up: the game ends at
# once each time. Kept apart from the other tests' load, as its limits are in seconds.
add_test(NAME e2e.skyframe_display_and_signals
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/skyframe_display_and_signals.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.skyframe_display_and_signals PROPERTIES TIMEOUT 60 RUN_SERIAL TRUE
                     LABELS x11)
# One window from the start to the exit, through Alt+Enter and back, on its own display.
add_test(NAME e2e.one_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/one_window.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.one_window PROPERTIES TIMEOUT 60 RUN_SERIAL TRUE LABELS x11)
# The same under a window manager, which makes the full-screen window and places the window.
find_program(SKYFRAME_WINDOW_MANAGER openbox REQUIRED)
add_test(NAME e2e.one_window_managed
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/one_window.sh $<TARGET_FILE:skyframe>
                 ${SKYFRAME_WINDOW_MANAGER})
set_tests_properties(e2e.one_window_managed PROPERTIES TIMEOUT 60 RUN_SERIAL TRUE LABELS x11)
# Sharp and integer scaling on four screen sizes, full screen and in a resized window; the
# processor's sharp picture against the renderer's.
add_test(NAME e2e.sharp_scaling
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/sharp_scaling.sh $<TARGET_FILE:skyframe>
                 $<TARGET_FILE:skyframe-sim> ${CMAKE_SOURCE_DIR}/data)
set_tests_properties(e2e.sharp_scaling PROPERTIES TIMEOUT 420 RUN_SERIAL TRUE LABELS x11)
# The palette chosen is the one shown, by the processor and by the renderer, and it is kept.
add_test(NAME e2e.palette_shown
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/palette_shown.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.palette_shown PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE LABELS x11)
# The player's own keys, --keys, and the notices over the picture.
add_test(NAME e2e.notices_and_keys
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/notices_and_keys.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.notices_and_keys PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE LABELS x11)
# --stages DIR and --pack SET as the game's command line takes them, before any window.
add_test(NAME e2e.stage_pack_options
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/stage_pack_options.sh $<TARGET_FILE:skyframe>
                 ${CMAKE_SOURCE_DIR}/data $<TARGET_FILE:skyframe-sim>)
set_tests_properties(e2e.stage_pack_options PROPERTIES TIMEOUT 30)
# Standard error closed, the signals that end the game, a FIFO as the settings file.
add_test(NAME e2e.skyframe_process_edges
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/skyframe_process_edges.sh $<TARGET_FILE:skyframe>)
set_tests_properties(e2e.skyframe_process_edges PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE LABELS x11)
