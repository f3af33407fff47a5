# The command line of the game and of every tool: --help, --version and a bad option.
foreach(tool skyframe skyframe-sim skyframe-solve skyframe-assetgen)
  add_test(NAME cli.${tool}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/tool_options.sh $<TARGET_FILE:${tool}>
                   ${tool} ${PROJECT_VERSION})
endforeach()

# Standard error or output closed at the start: the messages never land in a file opened later.
add_test(NAME cli.closed_descriptors
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/closed_descriptors.sh
                 $<TARGET_FILE:skyframe-sim> ${CMAKE_SOURCE_DIR}/data)

# The tools' files replaced whole: no planted link followed, a failed run's old files kept.
add_test(NAME cli.outputs_replaced_whole
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/outputs_replaced_whole.sh
                 $<TARGET_FILE:skyframe-solve> $<TARGET_FILE:skyframe-sim>
                 ${CMAKE_CURRENT_SOURCE_DIR}/solver)

add_test(NAME cli.serve-web
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/serve_web_options.sh ${CMAKE_SOURCE_DIR}/scripts/serve-web)
add_test(NAME cli.package-web
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/package_web_options.sh
                 ${CMAKE_SOURCE_DIR}/scripts/package-web)

# The layer check itself, on small trees of its own.
add_test(NAME cli.check_layers
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/check_layers.sh ${CMAKE_SOURCE_DIR}/scripts/check-layers)

# The README's tools, built by the one command it names, in a copy of the tree.
add_test(NAME cli.build_tools COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/build_tools.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(cli.build_tools PROPERTIES TIMEOUT 1200)
