# The stage loader's libFuzzer target, built with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of its own and run for 30 seconds over its seed
# corpus. Skipped when clang or its fuzzer runtime is missing.
add_test(NAME fuzz_stage_30s
  COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz_stage/run-fuzz ${CMAKE_BINARY_DIR}/fuzz-stage 30)
set_tests_properties(fuzz_stage_30s PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200 LABELS fuzz)
