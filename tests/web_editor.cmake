# The stage editor in headless Chromium (tests/web/editor_test.py), on the site scripts/build-web
# wrote; skipped where the site has not been built. The screenshot is the README's picture.
find_program(SKYFRAME_CHROMIUM chromium)
find_program(SKYFRAME_CHROMEDRIVER chromedriver)
if(SKYFRAME_CHROMIUM AND SKYFRAME_CHROMEDRIVER AND EXISTS /usr/bin/python3)
  execute_process(COMMAND /usr/bin/python3 -c "import selenium, numpy"
    RESULT_VARIABLE editor_selenium_missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT editor_selenium_missing)
    add_test(NAME web.editor
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/editor_test.py
              --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
              --data ${CMAKE_SOURCE_DIR}/data --screenshot ${CMAKE_CURRENT_BINARY_DIR}/editor.png)
    # Chromium runs several processes: ctest counts them against its -j.
    set_tests_properties(web.editor PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 PROCESSORS 3
      LABELS web)
  endif()
endif()
