# The command line of the game and of every tool: --help, --version and a bad option.
foreach(tool skyframe skyframe-sim skyframe-solve skyframe-assetgen)
  add_test(NAME cli.${tool}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/tool_options.sh $<TARGET_FILE:${tool}>
                   ${tool} ${PROJECT_VERSION})
endforeach()
add_test(NAME cli.serve-web
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/serve_web_options.sh ${CMAKE_SOURCE_DIR}/scripts/serve-web)
