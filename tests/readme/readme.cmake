# Every command the README marks <!-- test --> is run as written and prints what the README
# shows; the runner itself fails on a command that fails and on output that differs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(readme_runner ${CMAKE_CURRENT_LIST_DIR}/run_readme_commands.py)
add_test(NAME readme.commands
         COMMAND ${Python3_EXECUTABLE} ${readme_runner} ${CMAKE_SOURCE_DIR}/README.md
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(readme.commands PROPERTIES TIMEOUT 600)
# Each fixture holds one block that must fail, and the runner must say why: a pass is the
# runner's own verdict on the fixture, not just any failure.
function(readme_runner_refuses name reason)
  add_test(NAME readme.runner_refuses_${name}
           COMMAND ${Python3_EXECUTABLE} ${readme_runner}
                   ${CMAKE_CURRENT_LIST_DIR}/${name}.md ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(readme.runner_refuses_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${reason}.*\n0 passed, 1 failed\n")
endfunction()
readme_runner_refuses(shown_output_differs "prints otherwise than shown")
readme_runner_refuses(command_fails "exit value 1")
