#include "records/records.h"

#include "run/tick_clock.h"

#include <cstdio>
#include <sstream>

namespace {

const std::string HEADER =
    "# skyframe's records, one block for each set of stages (named by a hash of its files).\n"
    "# stageNN = ticks date lives-lost, game = ticks date continues; " +
    std::to_string(TICKS_PER_SECOND) + " ticks a second.\n";

uint64_t hundredths_of(uint32_t ticks) {
    return (uint64_t)ticks * (TICK_MS / 10);
}

// A whole number of at most nine digits.
bool parse_count(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 9) return false;
    uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (uint32_t)(c - '0');
    }
    *value = n;
    return true;
}

bool is_date(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

bool is_hash(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "ticks date count" into the three fields; false for anything else.
bool parse_best(std::istringstream& in, uint32_t* ticks, std::string* date, int* count) {
    std::string t, d, c, rest;
    uint32_t n = 0;
    if (!(in >> t >> d >> c) || (in >> rest) || !parse_count(t, ticks) || *ticks == 0 ||
        !is_date(d) || !parse_count(c, &n) || n > 999)
        return false;
    *date = d;
    *count = (int)n;
    return true;
}

// One "key = value" line of a set into *set; false with the reason in *why.
bool parse_entry(const std::string& key, const std::string& value, StageSetRecords* set,
                 std::string* why) {
    std::istringstream in(value);
    if (key == "reached") {
        set->reached = 0;
        for (std::string word; in >> word;) {
            uint32_t stage = 0;
            if (!parse_count(word, &stage) || stage < 1 || stage > RECORD_STAGES) {
                *why = "'" + word + "' is no stage";
                return false;
            }
            set->reached |= (uint16_t)(1u << (stage - 1));
        }
        return true;
    }
    if (key == "game") {
        if (parse_best(in, &set->game.ticks, &set->game.date, &set->game.continues)) return true;
        *why = "game wants ticks, a date and the continues";
        return false;
    }
    uint32_t stage = 0;
    if (key.size() == 7 && key.rfind("stage", 0) == 0 && parse_count(key.substr(5), &stage) &&
        stage >= 1 && stage <= RECORD_STAGES) {
        StageBest& best = set->stages[stage - 1];
        if (parse_best(in, &best.ticks, &best.date, &best.lives_lost)) return true;
        *why = key + " wants ticks, a date and the lives lost";
        return false;
    }
    *why = "unknown key '" + key + "'";
    return false;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void keep_better(uint32_t* ticks, std::string* date, int* count, uint32_t other_ticks,
                 const std::string& other_date, int other_count) {
    if (!beats(other_ticks, *ticks)) return;
    *ticks = other_ticks;
    *date = other_date;
    *count = other_count;
}

} // namespace

StageSetRecords* records_set(Records* records, const std::string& hash) {
    for (StageSetRecords& set : records->sets)
        if (set.hash == hash) return &set;
    records->sets.push_back({});
    records->sets.back().hash = hash;
    return &records->sets.back();
}

const StageSetRecords* find_records_set(const Records& records, const std::string& hash) {
    for (const StageSetRecords& set : records.sets)
        if (set.hash == hash) return &set;
    return nullptr;
}

std::string format_records(const Records& records) {
    std::string text = HEADER;
    for (const StageSetRecords& set : records.sets) {
        text += "\n[stages " + set.hash + "]\nreached =";
        for (int stage = 1; stage <= RECORD_STAGES; ++stage)
            if (set.reached & (1u << (stage - 1))) text.append(" ").append(std::to_string(stage));
        text += "\n";
        for (int stage = 1; stage <= RECORD_STAGES; ++stage) {
            const StageBest& best = set.stages[stage - 1];
            if (!best.ticks) continue;
            char key[16];
            std::snprintf(key, sizeof key, "stage%02d", stage);
            text += std::string(key) + " = " + std::to_string(best.ticks) + " " + best.date + " " +
                    std::to_string(best.lives_lost) + "\n";
        }
        if (set.game.ticks)
            text += "game = " + std::to_string(set.game.ticks) + " " + set.game.date + " " +
                    std::to_string(set.game.continues) + "\n";
    }
    return text;
}

bool parse_records(const std::string& text, Records* records, std::string* error) {
    Records read;
    StageSetRecords* set = nullptr;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trimmed(raw);
        std::string why;
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            const std::string hash =
                line.size() > 9 && line.back() == ']' && line.rfind("[stages ", 0) == 0
                    ? line.substr(8, line.size() - 9)
                    : "";
            if (!is_hash(hash))
                why = "not a '[stages HASH]' line";
            else if (find_records_set(read, hash))
                why = "the stages " + hash + " come twice";
            else
                set = records_set(&read, hash);
        } else if (!set) {
            why = "an entry before the first '[stages HASH]' line";
        } else {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                why = "not a 'key = value' line";
            else
                parse_entry(trimmed(line.substr(0, equals)), line.substr(equals + 1), set, &why);
        }
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    *records = read;
    return true;
}

bool beats(uint32_t ticks, uint32_t best) {
    return ticks && (!best || ticks < best);
}

void merge_records(Records* into, const Records& from) {
    for (const StageSetRecords& other : from.sets) {
        StageSetRecords* set = records_set(into, other.hash);
        set->reached |= other.reached;
        for (int i = 0; i < RECORD_STAGES; ++i) {
            StageBest& best = set->stages[i];
            const StageBest& theirs = other.stages[i];
            keep_better(&best.ticks, &best.date, &best.lives_lost, theirs.ticks, theirs.date,
                        theirs.lives_lost);
        }
        keep_better(&set->game.ticks, &set->game.date, &set->game.continues, other.game.ticks,
                    other.game.date, other.game.continues);
    }
}

std::string stage_time_text(uint32_t ticks) {
    const uint64_t hundredths = hundredths_of(ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%02llu", (unsigned long long)(hundredths / 100),
                  (unsigned long long)(hundredths % 100));
    return text;
}

std::string game_time_text(uint32_t ticks) {
    const uint64_t hundredths = hundredths_of(ticks);
    const uint64_t seconds = hundredths / 100;
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", (unsigned long long)(seconds / 60),
                  (unsigned long long)(seconds % 60), (unsigned long long)(hundredths % 100));
    return text;
}

std::string open_stages_text(uint16_t reached) {
    reached |= 1;
    std::string text;
    for (int stage = 1; stage <= RECORD_STAGES; ++stage) {
        if (!(reached & (1u << (stage - 1)))) continue;
        int last = stage;
        while (last < RECORD_STAGES && (reached & (1u << last)))
            ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(stage);
        if (last > stage) text.append("-").append(std::to_string(last));
        stage = last;
    }
    return text;
}
