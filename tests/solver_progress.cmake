# The solver's default output folder and its progress on a terminal.
add_test(NAME solver_progress_and_output_folder
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/solver/progress_and_folder.sh
                 $<TARGET_FILE:skyframe-solve> ${CMAKE_CURRENT_SOURCE_DIR}/solver)
set_tests_properties(solver_progress_and_output_folder PROPERTIES LABELS processes)
