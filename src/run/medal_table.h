// The medals of a set of stages: each stage's three target times, worked out from its proofs
// rather than picked by hand (gold the human-paced player's median clear, silver and bronze
// fixed steps above it) and the solver's own clear, the machine's line, as a fourth mark. The
// solver writes them (skyframe-solve --medals) into medals.txt beside the set's proofs; the
// game reads them there for the records, the timer and the title's practice line.
#pragma once

#include "game/stage_names.h"

#include <cstdint>
#include <string>

// Ticks of play; gold 0 (with silver and bronze) when the median run did not clear, solver 0
// when there is no proof.
struct Medals {
    uint64_t gold = 0;
    uint64_t silver = 0;
    uint64_t bronze = 0;
    uint64_t solver = 0;
};

// The file beside a set's proofs; one line a stage: "stage03 GOLD SILVER BRONZE SOLVER".
constexpr char MEDALS_FILE[] = "medals.txt";

struct MedalTable {
    Medals stages[MAX_STAGES]; // all 0 for a stage the file does not name
    int count = 0;             // stages named, 1 to count without a gap
};

// The file's text for stages 1 to count, and back. A line that is not one of the file's is an
// error: false with "line N: what is wrong" in *error.
std::string format_medals(const MedalTable& table);
bool parse_medals(const std::string& text, MedalTable* table, std::string* error);

// What a time of `ticks` holds, best first; MEDAL_NONE for 0 (no time) or slower than bronze.
enum Medal : int { MEDAL_NONE, MEDAL_BRONZE, MEDAL_SILVER, MEDAL_GOLD, MEDAL_SOLVER };
Medal medal_of(const Medals& medals, uint64_t ticks);
// "GOLD", "SILVER", "BRONZE", "SOLVER" (at or under the solver's line); "" for none.
const char* medal_name(Medal medal);

// The folder of the proofs of the stages in play: the data folder's replays/, or the pack's.
std::string played_proofs_folder();
// The medals of the stages in play, from medals.txt in played_proofs_folder(); empty (count 0)
// when it is missing or broken.
MedalTable played_medals();
