// What a run of the game sets on the records, read from what the game shows between ticks: the
// root task's state, the stage and lives of its record, the tick's keys and clock. The keeper
// holds every key of the run, so each time it reports comes with the key script that plays it
// again from a fresh start to the same outcome on the same tick.
#pragma once

#include "platform/platform.h"
#include "records/records.h"
#include "run/key_script.h"
#include "tasks/tasks.h"

#include <cstdint>
#include <string>
#include <vector>

enum KeptKind : int {
    KEPT_REACHED, // a stage was set up (stage)
    KEPT_STAGE,   // a stage was cleared (stage, ticks of play, lives lost in it)
    KEPT_GAME,    // the last stage was cleared in a game from stage 1 (ticks, continues)
};

// A replay of a kept run: the keys from a fresh start of skyframe-sim with --start-stage
// start_stage (0: none), meant to reach the outcome on tick goal_tick.
struct KeptReplay {
    KeyScript keys;
    int start_stage = 0;
    uint64_t goal_tick = 0;
    uint64_t from = 0; // the run's tick it plays again first
    // Every tick of the replay's span began TICK_MS after the one before, as in skyframe-sim:
    // the replay plays the run again for certain. Otherwise only playing it tells.
    bool even = false;
};

struct KeptRun {
    KeptKind kind;
    int stage;
    uint32_t ticks;
    int count; // lives lost in the stage, or continues in the game
    KeptReplay replay;
    int speed = 100; // the lowest speed in percent the run was played at
    // KEPT_STAGE in a game: where the game stood at the goal; KEPT_GAME: each stage's.
    std::vector<Split> splits = {};
};

struct RecordKeeper {
    int start_stage = 0; // practice: every game starts at this stage; 0 a game from stage 1
    KeyScript session;   // the keys of every tick so far
    uint64_t tick = 0;
    uint32_t last_clock = 0;
    uint64_t last_uneven = 0; // the last tick that did not begin TICK_MS after the one before
    // The game in play: the tick of the title's Space, whether a fresh start would meet the
    // same key states at its first tick of play, the continues so far.
    bool in_game = false;
    uint64_t game_start = 0;
    bool game_clean = false;
    int continues = 0;
    Split splits[MAX_STAGES] = {}; // the game's, at each goal so far
    // The stage attempt in play: the tick that set it up, its first tick of play (0 before),
    // whether a fresh start at its stage meets the same key states, the lives it began with.
    int stage = 0;
    uint64_t attempt_start = 0;
    uint64_t play_start = 0;
    bool attempt_clean = false;
    int stage_lives = 0;
    bool first_attempt = false;
    // The game's speed in percent on this tick (the host sets it), and the lowest that the
    // stage attempt and the game in play have had so far.
    int speed = 100;
    int attempt_speed = 100;
    int game_speed = 100;
    // For the timer: the ticks of play of the attempt, held at its outcome.
    uint32_t shown_ticks = 0;
    bool stage_shown = false;
};

// After each tick: its input, the root's update function before and after it. What the tick
// set goes into *kept.
void keeper_tick(RecordKeeper* keeper, const TickInput& input, TaskFn before, TaskFn after,
                 std::vector<KeptRun>* kept);

// A replay's text: a header saying what it proves (the stage or the game, the ticks, the date,
// the commands that check it and watch it, the speed when it was slowed), then the keys.
// stages_option is the option both commands need for a set of stages that is not the shipped one
// ("--stages DIR", "--data DIR";
// "" for the shipped).
std::string format_replay(const KeptRun& run, const std::string& date, const std::string& file,
                          const std::string& stages_option);
// The --start-stage a replay's header names; 0 when it names none.
int replay_start_stage(const std::string& text);
// The ticks its first line says it proves ("(133 ticks of play)"); 0 when it says none.
uint32_t replay_ticks(const std::string& text);
