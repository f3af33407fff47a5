# The game page on phones and desktops in headless Chromium (tests/web/page_test.py), on the site
# scripts/build-web wrote; skipped where the site has not been built. Its screenshots of the phone
# layouts are the ones in docs/.
find_program(SKYFRAME_CHROMIUM chromium)
find_program(SKYFRAME_CHROMEDRIVER chromedriver)
if(SKYFRAME_CHROMIUM AND SKYFRAME_CHROMEDRIVER AND EXISTS /usr/bin/python3)
  execute_process(COMMAND /usr/bin/python3 -c "import selenium, numpy"
    RESULT_VARIABLE page_selenium_missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT page_selenium_missing)
    add_test(NAME web.page
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.py
              --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
              --data ${CMAKE_SOURCE_DIR}/data --screenshots ${CMAKE_CURRENT_BINARY_DIR}/web-page)
    # Chromium runs several processes: ctest counts them against its -j.
    set_tests_properties(web.page PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 PROCESSORS 3
      LABELS web)
  endif()
endif()
