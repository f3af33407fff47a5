# The solver and the committed proofs. Every key script under data/replays is replayed through
# skyframe-sim against the stage files as they are now and must still reach its event on the
# tick its header names; the solver proves three shipped stages from scratch; and the solver
# itself is tried on small stages of its own under tests/solver.
set(solver_fixture ${CMAKE_CURRENT_SOURCE_DIR}/solver)
set(solver_work ${CMAKE_CURRENT_BINARY_DIR}/solver)

file(GLOB committed_proofs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/replays/*.keys)
foreach(proof ${committed_proofs})
  get_filename_component(name ${proof} NAME_WE)
  add_test(NAME replay_${name}
           COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --check ${proof})
endforeach()

foreach(stage 01 02 03)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/stage/stage${stage}.std)
    add_test(NAME solve_stage${stage}
             COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --stage ${stage}
                     --out ${solver_work}/shipped --seconds 300)
    set_tests_properties(solve_stage${stage} PROPERTIES TIMEOUT 600)
  endif()
endforeach()

# A stage with a wall to climb over: proven, and the proof replays in the simulator.
add_test(NAME solver_proves_a_stage
         COMMAND skyframe-solve --data ${solver_fixture} --stage 1 --out ${solver_work}/fixture --improve 20000)
set_tests_properties(solver_proves_a_stage PROPERTIES
  PASS_REGULAR_EXPRESSION "^stage 01: cleared in [0-9]+ ticks \\([0-9.]+ s of 60 s\\), [0-9]+ states\n$"
  FIXTURES_SETUP solver_fixture_proof)
# A goal sealed in blocks proves nothing: the search runs out of time and says so.
add_test(NAME solver_sealed_goal_is_not_proven
         COMMAND skyframe-solve --data ${solver_fixture} --stage 2 --out ${solver_work}/fixture --seconds 2)
set_tests_properties(solver_sealed_goal_is_not_proven PROPERTIES
  PASS_REGULAR_EXPRESSION "^stage 02: not proven \\(no way found in 2 s, [0-9]+ states\\)\n$")
add_test(NAME solver_missing_stage_is_not_proven
         COMMAND skyframe-solve --data ${solver_fixture} --stage 3 --out ${solver_work}/fixture)
set_tests_properties(solver_missing_stage_is_not_proven PROPERTIES
  PASS_REGULAR_EXPRESSION "(^|\n)stage 03: not proven \\(the stage never started")
# Stage 4 is stage 1 with 8 seconds: provable, but with no room for people.
add_test(NAME solver_proves_a_tight_stage
         COMMAND skyframe-solve --data ${solver_fixture} --stage 4 --out ${solver_work}/tight --improve 20000)
set_tests_properties(solver_proves_a_tight_stage PROPERTIES FIXTURES_SETUP solver_tight_proof)
add_test(NAME solver_check_wants_room_in_the_limit
         COMMAND skyframe-solve --data ${solver_fixture} --check ${solver_work}/tight/stage04.keys)
set_tests_properties(solver_check_wants_room_in_the_limit PROPERTIES FIXTURES_REQUIRED solver_tight_proof
  PASS_REGULAR_EXPRESSION "^stage04.keys: fails \\(the limit of 8 s is 1\\.[0-9]+ times the [0-9.]+ s of play \\(at least 2\\.0 wanted\\)\\)\n$")
# Each of these fails the run as a whole.
add_test(NAME solver_exit_status_counts_every_stage
         COMMAND skyframe-solve --data ${solver_fixture} --stage 1 --stage 3 --out ${solver_work}/both --jobs 2 --improve 0)
set_tests_properties(solver_exit_status_counts_every_stage PROPERTIES WILL_FAIL TRUE)
add_test(NAME solver_check_rejects_a_wrong_tick
         COMMAND ${CMAKE_COMMAND} -DSOLVE=$<TARGET_FILE:skyframe-solve> -DDATA=${solver_fixture}
                 -DPROOF=${solver_work}/fixture/stage01.keys -DWORK=${solver_work}/tampered
                 -P ${solver_fixture}/tampered_proof.cmake)
set_tests_properties(solver_check_rejects_a_wrong_tick PROPERTIES FIXTURES_REQUIRED solver_fixture_proof)
# A resting platform as wide and as tall as the stage file allows: its edges are summed without
# overflow (the sanitizer build fails on an overflow), whatever the search then finds.
add_test(NAME solver_takes_a_platform_of_the_largest_size
         COMMAND skyframe-solve --data ${solver_fixture} --stage 5 --out ${solver_work}/largest --seconds 2)
set_tests_properties(solver_takes_a_platform_of_the_largest_size PROPERTIES
  PASS_REGULAR_EXPRESSION "^stage 05: ")
# A proof far larger than any is refused as a bad argument, before anything is read.
add_test(NAME solver_check_refuses_a_proof_over_16_mib
         COMMAND sh -c "mkdir -p \"$(dirname \"$1\")\" && truncate -s 17M \"$1\" && \"$2\" --data \"$3\" --check \"$1\" 2>&1; echo \"exit $?\""
                 sh ${solver_work}/huge/stage01.keys $<TARGET_FILE:skyframe-solve> ${solver_fixture})
set_tests_properties(solver_check_refuses_a_proof_over_16_mib PROPERTIES
  PASS_REGULAR_EXPRESSION "skyframe-solve: [^\n]*/stage01.keys: larger than 16 MiB, no key script\nexit 2\n$")
