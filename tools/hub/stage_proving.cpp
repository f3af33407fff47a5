#include "stage_proving.h"

#include "game/snapshot.h"
#include "human.h"
#include "input_window.h"
#include "play.h"
#include "proof.h"
#include "run/tick_clock.h"
#include "search.h"
#include "stage_of_one.h"

#include <algorithm>
#include <vector>

namespace {

StageProven refused(const std::string& reason) {
    StageProven out;
    out.reason = reason;
    return out;
}

// The keys of the ticks of play of a run: `count` ticks from tick `from` of its script.
std::vector<uint8_t> keys_of_play(const KeyScript& script, uint64_t from, uint64_t count) {
    std::vector<uint8_t> keys;
    KeyCursor cursor = key_cursor(&script);
    for (uint64_t t = 0; t < from + count; ++t) {
        const uint8_t k = next_keys(&cursor);
        if (t >= from) keys.push_back(k);
    }
    return keys;
}

// The solver's way from the start of play, played and written as a proof; false with the
// reason when there is none within the budget.
bool find_proof(Play* play, const std::vector<uint8_t>& start, const ProvingBudget& budget,
                Proof* proof, std::string* reason) {
    SearchSettings search;
    search.seconds = budget.seconds;
    search.max_states = budget.states;
    const SearchOutcome found = search_goal(play->clock.clock, search);
    snapshot_restore(start.data());
    if (!found.found) {
        // The budget of states names its count already.
        const bool counted = budget.states && found.states >= budget.states;
        *reason = "the solver finds no way to the goal: " + found.why +
                  (counted ? "" : ", " + std::to_string(found.states) + " states searched");
        return false;
    }
    const uint32_t goal = play_for_goal(play, found.keys);
    if (goal != found.goal_tick) {
        *reason = "the solver's way did not replay the same";
        return false;
    }
    proof->event_tick = proof->play_start + goal;
    proof->script = play->script;
    return true;
}

// The proof, the human-paced runs and the bar, on the stage the game has as its only one.
StageProven prove_open_stage(const ProvingBudget& budget) {
    Play play;
    if (!play_open() || !play_to_stage(&play, 1)) return refused("the stage never starts");
    play_stop_drawing();
    std::string reason;

    Proof proof;
    proof.start_stage = proof.last_stage = 1;
    proof.play_start = play.script.total_ticks;
    proof.time_limit = play_game()->time_limit;
    const std::vector<uint8_t> start = play_save();
    const Play at_start = play;
    if (!find_proof(&play, start, budget, &proof, &reason)) return refused(reason);

    // Judged as a stage past the teaching ones: a hub stage is for players who know the game.
    StageRuns runs;
    runs.stage = TEACHING_STAGES + 1;
    runs.limit = proof.time_limit;
    runs.solver_ticks = proof.event_tick - proof.play_start;
    std::vector<uint32_t> windows;
    for (int seed = 1; seed <= BAR_SEEDS; ++seed) {
        snapshot_restore(start.data());
        Play human = at_start;
        HumanSettings settings;
        settings.seed = (uint64_t)seed;
        const HumanRun run = play_human(&human, settings);
        const bool cleared = run.end == HUMAN_CLEARED && !run.one_up_taken;
        runs.human.push_back({run.end_tick, cleared});
        if (!cleared) continue;
        const uint32_t window =
            tightest_window(start, at_start.clock.clock,
                            keys_of_play(human.script, proof.play_start, run.end_tick));
        if (window) windows.push_back(window);
    }
    const Verdict verdict = judge_limit(runs);
    if (!verdict.ok) {
        const size_t head = verdict.text.find(": ");
        return refused("the stage misses the bar: " + verdict.text.substr(head + 2));
    }
    StageProven out;
    out.proven = true;
    out.proof = proof_text(proof);
    out.time_limit = proof.time_limit;
    out.medals = stage_medals(runs);
    // One run's tightest change may be bad luck of its seed: the middle run's is the stage's.
    std::sort(windows.begin(), windows.end());
    out.tightest_ms = windows.empty() ? 0 : windows[windows.size() / 2] * TICK_MS;
    return out;
}

} // namespace

StageProven prove_hub_stage(const std::string& text, const ProvingBudget& budget) {
    StageOfOne own;
    std::string reason;
    if (!open_stage_of_one(text, &own, &reason)) return refused(reason);
    StageProven out = prove_open_stage(budget);
    close_stage_of_one(&own);
    return out;
}
