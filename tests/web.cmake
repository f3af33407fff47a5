# The browser build in headless Chromium: the site from scripts/build-web (which scripts/test
# runs first) against skyframe-sim's frames. Skipped where the site has not been built.
find_program(SKYFRAME_CHROMIUM chromium)
find_program(SKYFRAME_CHROMEDRIVER chromedriver)
set(SKYFRAME_WEB_PYTHON /usr/bin/python3)
# The names the site's modules and scripts share come from web/page_names.txt alone; no browser.
add_test(NAME web.names COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/names_test.py)
if(SKYFRAME_CHROMIUM AND SKYFRAME_CHROMEDRIVER AND EXISTS ${SKYFRAME_WEB_PYTHON})
  execute_process(COMMAND ${SKYFRAME_WEB_PYTHON} -c "import selenium, numpy"
    RESULT_VARIABLE selenium_missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT selenium_missing)
    add_test(NAME web.browser
      COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.py
              --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
              --data ${CMAKE_SOURCE_DIR}/data --screenshot ${CMAKE_CURRENT_BINARY_DIR}/web-ready.png)
    # Chromium runs several processes: ctest counts them against its -j.
    set_tests_properties(web.browser PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 PROCESSORS 3
      LABELS web)
    # The site around the game: offline and its updates, the upload zip, stage links and packs.
    add_test(NAME web.site
      COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/site_test.py
              --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
              --data ${CMAKE_SOURCE_DIR}/data)
    set_tests_properties(web.site PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 PROCESSORS 3
      LABELS web)
    # The same site served by the hub beside its API.
    add_test(NAME web.hub_site
      COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/hub_site_test.py
              --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
              --data ${CMAKE_SOURCE_DIR}/data --hub $<TARGET_FILE:skyframe-hub>)
    set_tests_properties(web.hub_site PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 PROCESSORS 3
      LABELS web)
  endif()
endif()
