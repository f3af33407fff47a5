#include "records/record_keeper.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/player.h"
#include "game/task_records.h"
#include "records/records.h"
#include "run/tick_clock.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr uint8_t PLAY_KEYS = KEY_BIT_UP | KEY_BIT_DOWN | KEY_BIT_SPACE;

// The player's key states are polled only in play and never reset, so the first tick of play
// reads them as the last one left them: a fresh start, where all are up, reads the same keys
// the same way only when they are all up now.
bool keys_fresh() {
    return g_player_keys.up == KEY_STATE_UP && g_player_keys.down == KEY_STATE_UP &&
           g_player_keys.space == KEY_STATE_UP;
}

// Ticks first to last (1 is the first tick) of script into *out.
void append_span(KeyScript* out, const KeyScript& script, uint64_t first, uint64_t last) {
    uint64_t at = 1;
    for (const KeyRun& run : script.runs) {
        const uint64_t from = at > first ? at : first;
        const uint64_t end = at + run.ticks - 1;
        const uint64_t to = end < last ? end : last;
        for (uint64_t t = from; t <= to; ++t)
            append_tick(out, run.keys);
        at += run.ticks;
        if (at > last) break;
    }
}

// The keys that play the ticks from `from` to `goal` again on a fresh start. A start from the
// title (from > 1) takes two ticks: the title's first, and its Space; the run's ticks follow.
// What is measured in the run starts with its tick `from`: the clock before it does not count.
KeptReplay replay_from(const RecordKeeper& k, uint64_t from, uint64_t goal, int start_stage) {
    KeptReplay replay;
    replay.start_stage = start_stage;
    replay.from = from;
    if (from > 1) {
        append_tick(&replay.keys, KEY_BIT_SPACE);
        append_tick(&replay.keys, KEY_BIT_SPACE);
        replay.goal_tick = 2;
    }
    append_span(&replay.keys, k.session, from, goal);
    replay.goal_tick += goal - from + 1;
    replay.even = k.last_uneven <= from;
    return replay;
}

// A replay of the game: from its start when a fresh start meets the same key states at its
// first tick of play, else from the run's very first tick.
KeptReplay game_replay(const RecordKeeper& k) {
    if (k.game_clean) return replay_from(k, k.game_start + 1, k.tick, k.start_stage);
    return replay_from(k, 1, k.tick, k.start_stage);
}

// The shortest replay of a stage's clear: from its own stage attempt when a fresh start meets
// the same key states, else as the game's.
KeptReplay stage_replay(const RecordKeeper& k) {
    if (k.attempt_clean) return replay_from(k, k.attempt_start + 1, k.tick, k.stage);
    return game_replay(k);
}

} // namespace

void keeper_tick(RecordKeeper* k, const TickInput& input, TaskFn before, TaskFn after,
                 std::vector<KeptRun>* kept) {
    ++k->tick;
    if (k->tick > 1 && input.clock_ms - k->last_clock != TICK_MS) k->last_uneven = k->tick;
    k->last_clock = input.clock_ms;
    append_tick(&k->session, input.keys & PLAY_KEYS);
    if (k->speed < k->attempt_speed) k->attempt_speed = k->speed;
    if (k->speed < k->game_speed) k->game_speed = k->speed;
    Task* root = live_root();
    if (!root || before == after) return;
    const GameRecord* game = root_game(root);

    if (before == title_wait && after == stage_setup) {
        k->in_game = true;
        k->game_start = k->tick;
        k->continues = 0;
        std::fill(std::begin(k->splits), std::end(k->splits), Split{});
        k->game_speed = k->speed;
        k->first_attempt = true;
        k->stage = 0;
    }
    if (after == title_setup) k->in_game = false;
    if (!k->in_game) return;
    if (before == continue_prompt && after == stage_setup) ++k->continues;
    if (after == stage_setup) {
        if (game->stage != k->stage) {
            k->stage = game->stage;
            k->stage_lives = game->lives;
            kept->push_back({KEPT_REACHED, game->stage, 0, 0, {}});
        }
        k->attempt_start = k->tick;
        k->attempt_speed = k->speed;
        k->play_start = 0;
        k->shown_ticks = 0;
        k->stage_shown = true;
    } else if (after == play_watch) {
        k->play_start = k->tick;
        k->attempt_clean = keys_fresh();
        if (k->first_attempt) k->game_clean = k->attempt_clean;
        k->first_attempt = false;
    }
    if (before != play_watch || !k->play_start) return;
    // The attempt's outcome: its time holds from here.
    k->shown_ticks = (uint32_t)(k->tick - k->play_start);
    if (after != stage_clear_wait && after != game_clear_wait) return;
    const bool whole = k->start_stage == 0 && game->stage >= 1 && game->stage <= MAX_STAGES;
    if (whole) k->splits[game->stage - 1] = {(uint32_t)(k->tick - k->game_start), k->shown_ticks};
    kept->push_back({KEPT_STAGE, game->stage, k->shown_ticks, k->stage_lives - game->lives,
                     stage_replay(*k), k->attempt_speed});
    if (whole) kept->back().splits = {k->splits[game->stage - 1]};
    // A game's best is a full-speed one: a slowed game keeps its stages' times only.
    if (after == game_clear_wait && whole && k->game_speed == 100)
        kept->push_back({KEPT_GAME, game->stage, (uint32_t)(k->tick - k->game_start), k->continues,
                         game_replay(*k), 100,
                         std::vector<Split>(k->splits, k->splits + game->stage)});
}

std::string format_replay(const KeptRun& run, const std::string& date, const std::string& file,
                          const std::string& stages_option) {
    const bool game = run.kind == KEPT_GAME;
    std::string what =
        game ? "the whole game in " + game_time_text(run.ticks) + " (" + std::to_string(run.ticks) +
                   " ticks), " + std::to_string(run.count) + " continues"
             : "stage " + std::to_string(run.stage) + " in " + stage_time_text(run.ticks) + " s (" +
                   std::to_string(run.ticks) + " ticks of play)";
    if (run.speed != 100) what += " at " + std::to_string(run.speed) + " % speed";
    const KeptReplay& r = run.replay;
    std::string check = "skyframe-sim";
    if (r.start_stage) check += " --start-stage " + std::to_string(r.start_stage);
    check += " --input " + file + " --ticks " + std::to_string(r.goal_tick);
    const std::string stages = stages_option.empty() ? "" : " " + stages_option;
    check += stages;
    const std::string header = "skyframe record: " + what + ", " + date + "\n" + "The goal of " +
                               ("stage " + std::to_string(run.stage)) + " counts on tick " +
                               std::to_string(r.goal_tick) + " of this script.\nCheck: " + check +
                               "\nWatch: skyframe" + stages + " --replay " + file;
    return format_key_script(r.keys, header);
}

int replay_start_stage(const std::string& text) {
    const std::string option = "--start-stage ";
    size_t at = 0;
    while ((at = text.find(option, at)) != std::string::npos) {
        const size_t line = text.rfind('\n', at);
        const size_t line_start = line == std::string::npos ? 0 : line + 1;
        at += option.size();
        if (text[line_start] != '#') continue;
        const int stage = std::atoi(text.c_str() + at);
        if (stage >= 1 && stage <= MAX_STAGES) return stage;
    }
    return 0;
}

uint32_t replay_ticks(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    const size_t open = line.find(" (");
    const size_t end = line.find(" ticks", open);
    if (open == std::string::npos || end == std::string::npos || end - open - 2 > 9) return 0;
    uint32_t ticks = 0;
    for (size_t i = open + 2; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        ticks = ticks * 10 + (uint32_t)(line[i] - '0');
    }
    return ticks;
}
