#include "human.h"

#include "game/snapshot.h"
#include "run/tick_clock.h"
#include "search.h"

#include <vector>

namespace {

constexpr uint32_t DECIDE_EVERY = 3; // ticks between two decisions
constexpr uint32_t LAG = 6;          // ticks between what it sees and what it decides (300 ms)
constexpr uint64_t MOST_LATE = 2;    // a key change comes 0 to this many ticks late
constexpr uint32_t MIN_RUN = 3;      // no key change sooner than this after the last
constexpr int32_t MARGIN = 6;        // pixels added to every hazard while it plans

// splitmix64: the same numbers from the same seed on every machine.
uint64_t next_random(uint64_t* state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

SearchSettings planning(const HumanSettings& h) {
    SearchSettings s;
    s.seconds = 1e9; // the budget is a count of states, so a run is the same on any machine
    s.improve_states = 0;
    s.max_states = h.decision_states;
    s.hazard_margin = MARGIN;
    s.refuse_one_up = true;
    return s;
}

// The keys it means to hold from the next tick on, planned from the game predicted for now.
uint8_t decide(uint32_t clock, uint8_t holding, const SearchSettings& settings) {
    if (play_result() != PLAY_ON) return holding;
    SearchOutcome plan = search_goal(clock, settings);
    return plan.keys.empty() ? holding : plan.keys[0];
}

HumanRun ending(uint32_t tick) {
    HumanRun run;
    run.end_tick = tick;
    const GameRecord* game = play_game();
    if (play_result() == PLAY_GOAL)
        run.end = HUMAN_CLEARED;
    else
        run.end = game->outcome == OUTCOME_TIME_OVER ? HUMAN_TIME_OVER : HUMAN_BURST;
    run.one_up_taken = record_of<MapRecord>(game->map_task)->one_up_taken != 0;
    return run;
}

} // namespace

HumanRun play_human(Play* play, const HumanSettings& settings) {
    const SearchSettings search = planning(settings);
    const uint32_t start_clock = play->clock.clock;
    auto clock_at = [&](uint32_t tick) { return start_clock + tick * TICK_MS; };
    uint64_t random = settings.seed;

    // The game after each of the last LAG ticks, and the keys it meant to press on each tick.
    std::vector<std::vector<uint8_t>> seen(LAG + 1);
    std::vector<uint8_t> meant;
    seen[0] = play_save();
    uint8_t intent = 0, down = 0;
    uint8_t pending = 0;
    bool has_pending = false;
    uint64_t pending_at = 0, last_change = 0; // 0: no key has changed yet

    for (uint32_t now = 0;; ++now) {
        if (now % DECIDE_EVERY == 0) {
            const uint32_t from = now > LAG ? now - LAG : 0;
            snapshot_restore(seen[from % (LAG + 1)].data());
            for (uint32_t t = from; t < now; ++t) {
                play_try_tick(clock_at(t + 1), meant[t]);
                if (play_result() != PLAY_ON) break;
            }
            const uint8_t keys = decide(clock_at(now), intent, search);
            snapshot_restore(seen[now % (LAG + 1)].data());
            if (keys != intent) {
                intent = keys;
                uint64_t at = now + 1 + next_random(&random) % (MOST_LATE + 1);
                if (last_change && at < last_change + MIN_RUN) at = last_change + MIN_RUN;
                pending = keys;
                pending_at = at;
                has_pending = true;
            }
        }
        meant.push_back(intent);
        const uint32_t tick = now + 1;
        if (has_pending && tick >= pending_at) {
            has_pending = false;
            if (pending != down) {
                down = pending;
                last_change = tick;
            }
        }
        play_tick(play, down);
        if (play_result() != PLAY_ON) {
            HumanRun run = ending(tick);
            play_hold_last_keys(play);
            return run;
        }
        seen[tick % (LAG + 1)] = play_save();
    }
}
