# The libFuzzer targets, built with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in a
# build folder of their own, each run over its seed corpus and then for 20 seconds. Skipped when
# clang or its fuzzer runtime is missing.
set(fuzz_build ${CMAKE_BINARY_DIR}/fuzz)
add_test(NAME fuzz_build COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz/run-fuzz build ${fuzz_build})
set_tests_properties(fuzz_build PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200 LABELS fuzz
                     FIXTURES_SETUP fuzz_targets)
foreach(target stage stage_play bmp palette wave keys)
  add_test(NAME fuzz_${target}_20s
           COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz/run-fuzz run ${fuzz_build} ${target} 20)
  set_tests_properties(fuzz_${target}_20s PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS fuzz
                       FIXTURES_REQUIRED fuzz_targets)
endforeach()
