/*
 * Replays a key script on the game and measures it. check_run turns away scripts it cannot use,
 * settles which stage's goal counts, then opens the game and feeds it one tick of keys at a time.
 * It learns what happened only from changes of the game's current step: those mark the start of
 * the timing, the misses, the goal and the game over.
 */
#include "run_check.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "play.h"
#include "records/record_keeper.h"
#include "run/key_script.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"
#include "stage_of_one.h"

namespace {

RunMeasure refused(const std::string& reason) {
    RunMeasure m;
    m.reason = reason;
    return m;
}

std::string stage_words(const RunCheck& run, int target) {
    return run.stage.kind == STAGE_GAME ? "the game's last stage"
                                        : "stage " + std::to_string(target);
}

// Why a replay that ran to the end of its script never reached the goal.
std::string short_of_goal(const RunCheck& run, int target, int misses, uint64_t play_ticks) {
    std::string why = "does not reach the goal of " + stage_words(run, target) + ": ";
    if (misses)
        return why + "the balloon is lost " + std::to_string(misses) +
               (misses == 1 ? " time" : " times") + " and the script ends";
    if (play_ticks)
        return why + "the script ends " + std::to_string(play_ticks) + " ticks into play";
    return why + "the script ends before play begins";
}

// The stage whose goal ends the run, or 0 (after setting *reason) when the script's header
// starts it elsewhere.
int target_stage(const RunCheck& run, int start, std::string* reason) {
    const std::string from = "wrong stage: the script starts at stage " + std::to_string(start) +
                             " (its header's --start-stage)";
    switch (run.stage.kind) {
    case STAGE_GAME:
        if (start) *reason = from + ", a game at the title's first";
        // MAX_STAGES only has to be non-zero here, since 0 means refused: for a whole game neither
        // stage_words nor the goal test reads the number.
        return start ? 0 : MAX_STAGES;
    case STAGE_HUB:
        if (start > 1) *reason = from + ", a hub stage is the only stage of its pack";
        return start > 1 ? 0 : 1;
    case STAGE_SHIPPED:
        break;
    }
    // A start of 0 passes: the replay then begins at the title's first stage and has to play its
    // way up. For stage 3, starts 0 and 3 both give 3, while 2 gives 0 and a reason.
    if (start && start != run.stage.number)
        *reason = from + ", not at stage " + std::to_string(run.stage.number);
    return start && start != run.stage.number ? 0 : run.stage.number;
}

} // namespace

RunMeasure check_run(const RunCheck& run) {
    KeyScript script;
    std::string error;
    if (!parse_key_script(run.keys, &script, &error))
        return refused("malformed key script: " + error);
    if (script.total_ticks == 0) return refused("malformed key script: no ticks");
    if (script.total_ticks > RUN_MAX_TICKS)
        return refused("too long: the script lasts " + std::to_string(script.total_ticks) +
                       " ticks, more than " + std::to_string(RUN_MAX_TICKS));
    const int start = replay_start_stage(run.keys);
    const int target = target_stage(run, start, &error);
    if (!target) return refused(error);
    StageOfOne own;
    if (run.stage.kind == STAGE_HUB && !open_stage_of_one(run.stage_text, &own, &error))
        return refused(error);
    if (!play_open()) return refused("the headless game did not start");
    play_stop_drawing();

    RunMeasure m;
    ScriptedClock clock{SCRIPTED_CLOCK_START, TICK_MS};
    KeyCursor cursor = key_cursor(&script);
    uint64_t game_start = 0, play_start = 0, tick = 1;
    int misses = 0;
    bool over = false;
    for (; tick <= script.total_ticks && !m.accepted && !over; ++tick) {
        const auto [before, after] = run_scripted_tick(&clock, next_keys(&cursor), start);
        if (before == after) continue;
        if (before == title_wait && after == stage_setup) game_start = tick;
        // Overwritten at each start of play, so that earlier stages and lost attempts drop out of
        // the time: play entered at tick 400 and the goal at 1900 give 1500.
        if (after == play_watch) play_start = tick;
        if (after == miss_wait) ++misses;
        over = after == game_over_wait || after == title_setup;
        if (after != stage_clear_wait && after != game_clear_wait) continue;
        // Clearing a stage short of the target leaves accepted false and the loop goes on; the
        // ticks set here count only once accepted is true.
        if (run.stage.kind == STAGE_GAME) {
            m.accepted = after == game_clear_wait;
            m.ticks = tick - game_start;
        } else {
            m.accepted = root_game(live_root())->stage == target;
            m.ticks = tick - play_start;
        }
    }
    // Does nothing for a shipped stage or a whole game, whose folder was never set.
    close_stage_of_one(&own);
    if (m.accepted) return m;
    if (over)
        return refused("does not reach the goal of " + stage_words(run, target) +
                       ": game over after " + std::to_string(misses) + " misses");
    // The loop leaves tick one past the last tick run: a script of 2000 ticks ends with tick at
    // 2001, so play entered at 500 gives 1500.
    return refused(short_of_goal(run, target, misses, play_start ? tick - 1 - play_start : 0));
}
