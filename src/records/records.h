// The player's best runs, per set of stages: for each stage its best time, and for the whole
// game its best time, with the date of each and which stages have been reached. Times are tick
// counts (TICKS_PER_SECOND a second), so they are the same on every machine.
#pragma once

#include "game/stage_names.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct StageBest {
    uint32_t ticks = 0; // ticks of play of the attempt that cleared it; 0: never cleared
    std::string date;   // YYYY-MM-DD
    int lives_lost = 0; // in that stage, before the clearing attempt
};

// A split of a game: where it stood at the goal of one of its stages.
struct Split {
    uint32_t at = 0;   // ticks from the Space at the title to the stage's goal; 0: not known
    uint32_t play = 0; // ticks of play of the attempt that cleared the stage
};

struct GameBest {
    uint32_t ticks = 0; // from the Space at the title to the goal of the last stage; 0: never won
    std::string date;
    int continues = 0;
    // Its stages' splits, from stage 1 on ("splits = 296/133 812/400 ..." in the file, the last
    // at the game's ticks); none for a game kept before splits were.
    Split splits[MAX_STAGES] = {};
};

// The records of one set of stages, named by the hash of its stage files.
struct StageSetRecords {
    std::string hash;
    StageBest stages[MAX_STAGES];
    // The bests of a slowed game, by its speed in percent (below 100): kept apart, never mixed
    // with the full-speed ones ("stage03@70 = ..." in the file).
    std::map<int, StageBest> slowed[MAX_STAGES];
    GameBest game;
    uint16_t reached = 0; // bit n - 1: stage n has been reached in a game
};

struct Records {
    std::vector<StageSetRecords> sets;
    // The place of each set in sets, by its hash: a file of many sets is read, and the set in
    // play found on every tick, without a search through them all.
    std::unordered_map<std::string, size_t> index;
};

// The set named hash, made empty when there is none yet.
StageSetRecords* records_set(Records* records, const std::string& hash);
const StageSetRecords* find_records_set(const Records& records, const std::string& hash);

// A stage's best time at a speed in percent (0: none yet).
uint32_t stage_best_at(const StageSetRecords& set, int stage, int speed);

// records.ini as text, and back, in time linear in its size. A line that is not one of the
// file's is an error: false with "line N: what is wrong" in *error (what it echoes of the line
// quoted and escaped). An entry that comes twice in a set keeps the better of the two.
std::string format_records(const Records& records);
bool parse_records(const std::string& text, Records* records, std::string* error);

// Whether a run of `ticks` beats the best `best` (0: none yet).
bool beats(uint32_t ticks, uint32_t best);
// Everything of `from` that is better than what `into` has, and every stage either reached.
void merge_records(Records* into, const Records& from);

// The sum of the set's stage bests over its first `stages` stages (the best game its own stages
// make); 0 until every one of them has a best.
uint32_t sum_of_best(const StageSetRecords& set, int stages);

// 427 ticks as "21.35", 11627 as "9:41.35"; a stage time as seconds, a game time with minutes.
std::string stage_time_text(uint32_t ticks);
std::string game_time_text(uint32_t ticks);
// The stages of `reached` as "1-9, 12" (stage 1 is always open).
std::string open_stages_text(uint16_t reached);
