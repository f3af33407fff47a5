# The solver and the committed proofs. Every key script under data/replays is replayed through
# skyframe-sim against the stage files as they are now and must still reach its event on the
# tick its header names; the solver proves three shipped stages from scratch; and the solver
# itself is tried on small stages of its own in this folder (bmp, sound and stage/).
# The limit rule is unit-tested in skyframe_tests.
target_link_libraries(skyframe_tests PRIVATE skyframe_solve_program)

set(solver_fixture ${CMAKE_CURRENT_LIST_DIR})
set(solver_work ${CMAKE_CURRENT_BINARY_DIR}/solver)

# Each shipped stage, of the game's own set and of the expert pack: the solver's proof and the
# human-paced player's runs (seeds 1 to 5) replay in skyframe-sim to the ends their headers
# name, and the stage's time limit meets the bar by them (4 of 5 runs cleared without the
# one-up; the limit at least 3 times their median on stages 1-5, 2.5 times on the later ones,
# and 2.5 times the solver's clear).
# bar_tests(PREFIX STAGES PROOFS OPTIONS...): for each stage file in the folder STAGES of the set
# the options play, its proof in PROOFS and its human-paced runs in PROOFS/human.
function(bar_tests prefix stages proofs)
  file(GLOB stage_files CONFIGURE_DEPENDS ${stages}/stage*.std)
  foreach(file ${stage_files})
    get_filename_component(stage ${file} NAME_WE)
    file(GLOB human_runs CONFIGURE_DEPENDS ${proofs}/human/${stage}-seed*.keys)
    add_test(NAME ${prefix}${stage}
             COMMAND skyframe-solve ${ARGN} --jobs 2 --check ${proofs}/${stage}.keys ${human_runs})
  endforeach()
endfunction()
set(expert_pack ${CMAKE_SOURCE_DIR}/data/stages-expert)
bar_tests(bar_ ${CMAKE_SOURCE_DIR}/data/stage ${CMAKE_SOURCE_DIR}/data/replays
          --data ${CMAKE_SOURCE_DIR}/data)
bar_tests(bar_expert_ ${expert_pack} ${expert_pack}/replays --data ${CMAKE_SOURCE_DIR}/data
          --stages ${expert_pack})
add_test(NAME replay_full-game
         COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --check ${CMAKE_SOURCE_DIR}/data/replays/full-game.keys)
add_test(NAME replay_expert_full-game
         COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --stages ${expert_pack}
                 --check ${expert_pack}/replays/full-game.keys)

# What a player sees on the way, over every committed human-paced run: the balloon never flies
# along under the time or the lives, and a stage's one-up comes on screen in every run that
# clears it. Fixture stage 7's only way runs along the bottom row under the time; fixture stage
# 8 hides its one-up at the far end: each is caught.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(route_in_sight ${CMAKE_CURRENT_SOURCE_DIR}/stages/route_in_sight.py)
file(GLOB all_human_runs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/replays/human/stage*-seed*.keys)
add_test(NAME stages_route_in_sight
         COMMAND ${Python3_EXECUTABLE} ${route_in_sight} $<TARGET_FILE:skyframe-sim>
                 ${CMAKE_SOURCE_DIR}/data ${all_human_runs})
file(GLOB expert_human_runs CONFIGURE_DEPENDS ${expert_pack}/replays/human/stage*-seed*.keys)
add_test(NAME stages_expert_route_in_sight
         COMMAND ${Python3_EXECUTABLE} ${route_in_sight} $<TARGET_FILE:skyframe-sim>
                 ${CMAKE_SOURCE_DIR}/data --stages ${expert_pack} ${expert_human_runs})
# route_in_sight_catches(NAME STAGE SAID): the solver's proof of fixture stage STAGE, checked,
# gives the one problem SAID.
function(route_in_sight_catches name stage said)
  add_test(NAME solver_proves_fixture_stage${stage}
           COMMAND skyframe-solve --data ${solver_fixture} --stage ${stage} --out ${solver_work}/sight --improve 0)
  set_tests_properties(solver_proves_fixture_stage${stage} PROPERTIES FIXTURES_SETUP solver_sight_proof${stage})
  add_test(NAME route_in_sight_${name}
           COMMAND ${Python3_EXECUTABLE} ${route_in_sight} $<TARGET_FILE:skyframe-sim>
                   ${solver_fixture} ${solver_work}/sight/stage${stage}.keys)
  set_tests_properties(route_in_sight_${name} PROPERTIES
    FIXTURES_REQUIRED solver_sight_proof${stage}
    PASS_REGULAR_EXPRESSION "^stage${stage}.keys: ${said}\n1 runs: 1 problems\n$")
endfunction()
route_in_sight_catches(finds_a_way_under_the_hud 07 "the balloon is under the HUD for [0-9]+ ticks in a row")
route_in_sight_catches(finds_a_one_up_out_of_view 08 "the one-up never comes wholly on screen")

foreach(stage 01 02 03)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/stage/stage${stage}.std)
    add_test(NAME solve_stage${stage}
             COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --stage ${stage}
                     --out ${solver_work}/shipped --seconds 300)
    set_tests_properties(solve_stage${stage} PROPERTIES TIMEOUT 600)
  endif()
endforeach()

# A pack of stages in place of the data's: the solver plays it as the game does.
add_test(NAME solver_stage_pack
         COMMAND ${solver_fixture}/stage_pack.sh $<TARGET_FILE:skyframe-solve> ${solver_fixture})
set_tests_properties(solver_stage_pack PROPERTIES TIMEOUT 300)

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
# Fixture stage 3 has no file: it is never reached, and every mode says so in the same words.
function(solver_misses_stage_03 name said)
  add_test(NAME solver_missing_stage_${name}
           COMMAND skyframe-solve --data ${solver_fixture} ${ARGN} --out ${solver_work}/missing)
  set_tests_properties(solver_missing_stage_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "(^|\n)${said}the stage never started: no stage file\\?")
endfunction()
solver_misses_stage_03(is_not_proven "stage 03: not proven \\(" --stage 3)
solver_misses_stage_03(is_not_played "stage 03 seed 1: " --human --stage 3)
# Stage 4 is stage 1 with 8 seconds: provable, but with no room for people.
add_test(NAME solver_proves_a_tight_stage
         COMMAND skyframe-solve --data ${solver_fixture} --stage 4 --out ${solver_work}/tight --improve 20000)
set_tests_properties(solver_proves_a_tight_stage PROPERTIES FIXTURES_SETUP solver_tight_proof)
add_test(NAME solver_check_wants_room_in_the_limit
         COMMAND skyframe-solve --data ${solver_fixture} --check ${solver_work}/tight/stage04.keys)
set_tests_properties(solver_check_wants_room_in_the_limit PROPERTIES FIXTURES_REQUIRED solver_tight_proof
  PASS_REGULAR_EXPRESSION "\nstage 04: limit 8 s; solver: [0-9.]+ s, the limit 1\\.[0-9]+ times it \\(2\\.5 wanted\\): FAILS the bar\n$")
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
  PASS_REGULAR_EXPRESSION "skyframe-solve: [^\n]*/stage01.keys: is larger than 16 MiB, no key script\nexit 2\n$")

# The human-paced player on the stage with a wall to climb over: five seeds, each run written
# as a key script that the simulator replays (checked as it is written), all of them clear it;
# with the solver's proof the stage meets the bar. Stage 6 is the same with 5 seconds: too few.
add_test(NAME human_player_clears_a_stage
         COMMAND skyframe-solve --data ${solver_fixture} --human --stage 1 --seed 1 --seed 2
                 --seed 3 --seed 4 --seed 5 --jobs 5 --out ${solver_work}/human)
set(human_clear "stage 01 seed [1-5]: cleared in [0-9]+ ticks \\([0-9.]+ s of 60 s\\)\n")
set_tests_properties(human_player_clears_a_stage PROPERTIES FIXTURES_SETUP solver_human_runs
  PASS_REGULAR_EXPRESSION "^${human_clear}${human_clear}${human_clear}${human_clear}${human_clear}$")
add_test(NAME human_runs_and_proof_meet_the_bar
         COMMAND skyframe-solve --data ${solver_fixture} --check ${solver_work}/fixture/stage01.keys
                 ${solver_work}/human/stage01-seed1.keys ${solver_work}/human/stage01-seed2.keys
                 ${solver_work}/human/stage01-seed3.keys ${solver_work}/human/stage01-seed4.keys
                 ${solver_work}/human/stage01-seed5.keys)
set_tests_properties(human_runs_and_proof_meet_the_bar PROPERTIES
  FIXTURES_REQUIRED "solver_fixture_proof;solver_human_runs"
  PASS_REGULAR_EXPRESSION "\nstage 01: limit 60 s; solver: [0-9.]+ s, [^\n]*; human-paced: 5 of 5 cleared, median [0-9.]+ s, [^\n]*: meets the bar\n$")
add_test(NAME human_player_runs_out_of_time
         COMMAND skyframe-solve --data ${solver_fixture} --human --stage 6 --out ${solver_work}/human)
set_tests_properties(human_player_runs_out_of_time PROPERTIES
  PASS_REGULAR_EXPRESSION "^stage 06 seed 1: missed on tick 100 of play \\(5.0 s of 5 s\\), time over\n$")

# The solver's default output folder and its progress on a terminal.
add_test(NAME solver_progress_and_output_folder
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/progress_and_folder.sh
                 $<TARGET_FILE:skyframe-solve> ${solver_fixture})
set_tests_properties(solver_progress_and_output_folder PROPERTIES LABELS processes)

# --bar on a pack of one stage (the stage with a wall to climb over, with 45 seconds), copied
# where the tests may write and proven there: the solver's proof it judges by is the one in the
# pack's own replays folder.
set(pack_work ${solver_work}/pack)
add_test(NAME solver_pack_copied
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${solver_fixture}/pack ${pack_work})
set_tests_properties(solver_pack_copied PROPERTIES FIXTURES_SETUP solver_pack)
add_test(NAME solver_pack_proven
         COMMAND skyframe-solve --data ${solver_fixture} --stages ${pack_work} --all
                 --out ${pack_work}/replays --improve 20000)
set_tests_properties(solver_pack_proven PROPERTIES
  FIXTURES_REQUIRED solver_pack FIXTURES_SETUP solver_pack_proof)
add_test(NAME solver_bar_of_a_pack_takes_its_own_proof
         COMMAND skyframe-solve --data ${solver_fixture} --stages ${pack_work} --bar --stage 1
                 --out ${pack_work}/human --jobs 5)
set_tests_properties(solver_bar_of_a_pack_takes_its_own_proof PROPERTIES
  FIXTURES_REQUIRED solver_pack_proof
  PASS_REGULAR_EXPRESSION "\nstage01.keys: game_clear on tick [0-9]+, as proven\n.*\nstage 01: limit 45 s; solver: [0-9.]+ s, [^\n]*; human-paced: 5 of 5 cleared, [^\n]*: meets the bar\n$")

# --windows on the committed runs of a stage: each cleared run's tightest input and late windows
# and their medians, and the run that missed named and not timed.
add_test(NAME solver_windows_of_a_stages_runs
         COMMAND skyframe-solve --data ${CMAKE_SOURCE_DIR}/data --stages ${expert_pack}
                 --windows ${expert_pack}/replays/human/stage08-seed1.keys
                 ${expert_pack}/replays/human/stage08-seed2.keys
                 ${expert_pack}/replays/human/stage08-seed3.keys
                 ${expert_pack}/replays/human/stage08-seed4.keys
                 ${expert_pack}/replays/human/stage08-seed5.keys)
set(four_windows "[0-9]+, [0-9]+, [0-9]+, [0-9]+ ticks \\(median [0-9]+\\)")
set_tests_properties(solver_windows_of_a_stages_runs PROPERTIES
  PASS_REGULAR_EXPRESSION "^stage 08: input windows ${four_windows}; late windows ${four_windows}; missed, not timed: stage08-seed4.keys\n$")

# The committed medals of both sets are what their committed runs give (docs/medals.md).
add_test(NAME solver_medals_match_runs
         COMMAND ${solver_fixture}/medals_match_runs.sh $<TARGET_FILE:skyframe-solve>
                 ${CMAKE_SOURCE_DIR}/data)
