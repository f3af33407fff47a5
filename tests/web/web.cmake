# The browser build in headless Chromium: the site from scripts/build-web (which scripts/test
# runs first) against skyframe-sim's frames. Skipped where the site has not been built.
set(SKYFRAME_WEB_PYTHON /usr/bin/python3)
# The names the site's modules and scripts share come from web/page_names.txt alone; no browser.
# It reads the table as this build makes it for the page (page_names.js).
include(${CMAKE_SOURCE_DIR}/web/page_names.cmake)
add_test(NAME web.names COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/names_test.py
         ${CMAKE_BINARY_DIR}/page_names.js)

# Chromium, chromedriver and Python's selenium and numpy, looked for once: without them no
# browser test is made.
find_program(SKYFRAME_CHROMIUM chromium)
find_program(SKYFRAME_CHROMEDRIVER chromedriver)
set(web_browser_found FALSE)
if(SKYFRAME_CHROMIUM AND SKYFRAME_CHROMEDRIVER AND EXISTS ${SKYFRAME_WEB_PYTHON})
  execute_process(COMMAND ${SKYFRAME_WEB_PYTHON} -c "import selenium, numpy"
    RESULT_VARIABLE selenium_missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT selenium_missing)
    set(web_browser_found TRUE)
  endif()
endif()

# browser_test(NAME SCRIPT [ARGS...]): web.NAME runs tests/web/SCRIPT on the built site, the
# simulator and the shipped data, with ARGS after them. It exits 77 (skipped) where the site
# has not been built; Chromium runs several processes, which ctest counts against its -j.
function(browser_test name script)
  if(NOT web_browser_found)
    return()
  endif()
  add_test(NAME web.${name}
    COMMAND ${SKYFRAME_WEB_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
            --site ${CMAKE_SOURCE_DIR}/build/web/site --sim $<TARGET_FILE:skyframe-sim>
            --data ${CMAKE_SOURCE_DIR}/data ${ARGN})
  # The bound only ends a run that hangs: under a loaded machine a page takes minutes.
  set_tests_properties(web.${name} PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 PROCESSORS 3
    LABELS web)
endfunction()

# The game page against the simulator's frames; its screenshot is the README's.
browser_test(browser browser_test.py --screenshot ${CMAKE_CURRENT_BINARY_DIR}/web-ready.png)
# The site around the game: offline and its updates, the upload zip, stage links and packs.
foreach(part offline copies files)
  browser_test(site.${part} site_test.py --part ${part})
endforeach()
# The same site served by the hub beside its API.
browser_test(hub_site hub_site_test.py --hub $<TARGET_FILE:skyframe-hub>)
# The page's boards, hub stages, Publish and waiting runs against the hub; its screenshot of the
# boards is the README's.
browser_test(hub_page hub_page_test.py --hub $<TARGET_FILE:skyframe-hub>
             --screenshot ${CMAKE_CURRENT_BINARY_DIR}/hub-boards.png)
# The stage editor; the screenshot is the README's picture of it.
foreach(part drawing proving files large large_proof limits)
  browser_test(editor.${part} editor_test.py --screenshot ${CMAKE_CURRENT_BINARY_DIR}/editor.png
               --part ${part})
endforeach()
# The ghost, the keys shown and the races of the game page against the simulator's.
browser_test(race race_test.py)
# The game page on phones and desktops; its screenshots of the phone layouts are the ones in
# docs/.
foreach(part layout touch devices)
  browser_test(page.${part} page_test.py --screenshots ${CMAKE_CURRENT_BINARY_DIR}/web-page --part ${part})
endforeach()
# The page's assists: the touch buttons' sizes and sides, fire as a toggle, the game's speed and
# its records kept apart, the aim line, the settings panel and the first start's words.
browser_test(assist assist_test.py --screenshots ${CMAKE_CURRENT_BINARY_DIR}/web-assist)
# The title's menu (keys, touch, pads), the set of stages it chooses, practice and splits; its
# screenshots of the menu go beside it.
foreach(part menu practice devices splits after_practice)
  browser_test(title.${part} title_test.py --screenshots ${CMAKE_CURRENT_BINARY_DIR}/web-title
               --part ${part})
endforeach()
