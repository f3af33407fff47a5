/*
 * Writes a table of target times per stage as text, reads it back, and ranks a time against one
 * stage's targets. The parser takes stages strictly in order from 1, so a stage's line fixes its
 * place in the array. Its errors travel up as text, but played_medals drops them and hands back an
 * empty table.
 */
#include "run/medal_table.h"

#include "platform/data_file.h"
#include "platform/echoed_text.h"
#include "platform/whole_file.h"
#include "run/tick_clock.h"

#include <sstream>

namespace {

// Every line starts with #, which parse_medals skips, so written text reads back.
const std::string HEADER =
    "# The medals of each stage in ticks of play (" + std::to_string(TICKS_PER_SECOND) +
    " a second), written by skyframe-solve\n"
    "# --medals from the runs beside this file: stageNN gold silver bronze solver. Gold is the\n"
    "# median clear of the human-paced runs (human/), silver 5/4 of it and bronze 3/2; solver\n"
    "# is the clear of the solver's proof. 0 where there is none.\n";

constexpr size_t MEDALS_MAX_BYTES = 64 * 1024;

// At most nine digits, so stoull cannot overflow and throw. The digit check also refuses a sign,
// which stoull would take: "-1" would become a huge count.
bool parse_ticks(const std::string& word, uint64_t* ticks) {
    if (word.empty() || word.size() > 9 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *ticks = std::stoull(word);
    return true;
}

} // namespace

std::string format_medals(const MedalTable& table) {
    std::string text = HEADER;
    for (int stage = 1; stage <= table.count; ++stage) {
        const Medals& m = table.stages[stage - 1];
        text += stage_name(stage) + " " + std::to_string(m.gold) + " " + std::to_string(m.silver) +
                " " + std::to_string(m.bronze) + " " + std::to_string(m.solver) + "\n";
    }
    return text;
}

// Fills a local table and copies it out only at the end, so *table is untouched on failure.
bool parse_medals(const std::string& text, MedalTable* table, std::string* error) {
    MedalTable read;
    std::istringstream lines(text);
    std::string line;
    // Comments and blank lines are counted too, so the number in an error matches the file's own
    // lines.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, w[4], extra;
        // Words missing from a short line stay empty, and parse_ticks refuses an empty word.
        words >> name >> w[0] >> w[1] >> w[2] >> w[3];
        uint64_t t[4] = {};
        std::string why;
        const int stage = stage_file_number(name + STAGE_FILE_SUFFIX);
        // With two stages read only stage 3 passes, so a gap, a repeat or a wrong order ends the
        // read here.
        if (stage != read.count + 1) why = quoted(name) + " is not " + stage_name(read.count + 1);
        for (int i = 0; i < 4 && why.empty(); ++i)
            if (!parse_ticks(w[i], &t[i])) why = "wants four times in ticks after the stage";
        if (why.empty() && (words >> extra)) why = "more than four times";
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        read.stages[read.count++] = {t[0], t[1], t[2], t[3]};
        // The table is full: stopping keeps the index inside the array, and lines after the last
        // stage are not looked at.
        if (read.count == MAX_STAGES) break;
    }
    *table = read;
    return true;
}

// Tested from the best down, and a time equal to a target earns it: with solver 380, gold 400 and
// silver 500, 380 is solver, 400 gold and 401 silver. A target of 0 is skipped, as it stands for
// none.
Medal medal_of(const Medals& m, uint64_t ticks) {
    if (!ticks) return MEDAL_NONE;
    if (m.solver && ticks <= m.solver) return MEDAL_SOLVER;
    if (m.gold && ticks <= m.gold) return MEDAL_GOLD;
    if (m.silver && ticks <= m.silver) return MEDAL_SILVER;
    if (m.bronze && ticks <= m.bronze) return MEDAL_BRONZE;
    return MEDAL_NONE;
}

const char* medal_name(Medal medal) {
    switch (medal) {
    case MEDAL_SOLVER:
        return "SOLVER";
    case MEDAL_GOLD:
        return "GOLD";
    case MEDAL_SILVER:
        return "SILVER";
    case MEDAL_BRONZE:
        return "BRONZE";
    default:
        return "";
    }
}

std::string played_proofs_folder() {
    const std::string& pack = stage_folder();
    return pack.empty() ? std::string("replays") : pack + "/replays";
}

MedalTable played_medals() {
    MedalTable table;
    std::string text, error;
    const std::string path = played_proofs_folder() + "/" + MEDALS_FILE;
    if (read_whole_file(path.c_str(), &text, &error, MEDALS_MAX_BYTES) != WHOLE_FILE_OK ||
        !parse_medals(text, &table, &error))
        return {};
    return table;
}
