/*
 * Keeps the best times of each stage set and turns them into text and back. A set comes into being
 * through records_set, which fills the list and its index together; parsing and merging both go
 * through it. Zero ticks means no time yet, and beats decides every comparison, so on a tie the
 * entry already there stays. Parsing builds its own Records and hands it over only when the whole
 * text was read, so a bad line leaves the caller's records as they were.
 */
#include "records/records.h"

#include "platform/echoed_text.h"
#include "run/tick_clock.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Each line of it starts with '#', which makes the parser skip it when the text is read back.
const std::string HEADER =
    "# skyframe's records, one block for each set of stages (named by a hash of its files).\n"
    "# stageNN = ticks date lives-lost, game = ticks date continues; " +
    std::to_string(TICKS_PER_SECOND) + " ticks a second.\n";

// The division is a whole-number one, so the result is exact only while TICK_MS is a multiple of
// 10. The count is widened before the multiplication, which keeps large counts from wrapping at 32
// bits.
uint64_t hundredths_of(uint32_t ticks) {
    return (uint64_t)ticks * (TICK_MS / 10);
}

// '\r' is among them so that a file with CRLF line ends reads the same; '\n' is not, because the
// lines are already split on it.
constexpr const char* BLANKS = " \t\r\v\f";

// A whole number of at most nine digits.
bool parse_count(std::string_view text, uint32_t* value) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (uint32_t)(c - '0');
    }
    *value = n;
    return true;
}

// Tests the shape alone, digits with dashes at places 4 and 7; the month and day are not checked
// against a calendar.
bool is_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

// Capitals are refused, so one hash cannot stand under two spellings as two sets.
bool is_hash(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// The next word of *rest, taken off it; empty when there is none.
std::string_view next_word(std::string_view* rest) {
    *rest = trimmed(*rest);
    // A word that ends the text gives npos; min turns it into the length, since remove_prefix must
    // not go past the end.
    const size_t end = std::min(rest->find_first_of(BLANKS), rest->size());
    const std::string_view word = rest->substr(0, end);
    rest->remove_prefix(end);
    return word;
}

// "ticks date count" into the three fields; false for anything else.
bool parse_best(std::string_view value, uint32_t* ticks, std::string* date, int* count) {
    // The declarators run from left to right, so "248 2026-12-31 0" gives 248 to t, the date to d
    // and 0 to c.
    const std::string_view t = next_word(&value), d = next_word(&value), c = next_word(&value);
    uint32_t n = 0;
    // A fourth word fails the line, and so does a time of 0, which would read as no best. *ticks
    // may already be written when a later field fails, so callers pass a scratch value.
    if (!next_word(&value).empty() || !parse_count(t, ticks) || *ticks == 0 || !is_date(d) ||
        !parse_count(c, &n) || n > 999)
        return false;
    *date = d;
    *count = (int)n;
    return true;
}

void keep_better(uint32_t* ticks, std::string* date, int* count, uint32_t other_ticks,
                 const std::string& other_date, int other_count) {
    if (!beats(other_ticks, *ticks)) return;
    *ticks = other_ticks;
    *date = other_date;
    *count = other_count;
}

// A better game in place of *into, with its splits.
void keep_better_game(GameBest* into, const GameBest& other) {
    // The whole record is copied, so a faster game without splits also clears those of the slower
    // one.
    if (beats(other.ticks, into->ticks)) *into = other;
}

// "296/133 812/400 ..." as the splits of *game; they belong to it only when the last is at its
// ticks (splits after a slower duplicate's line are another game's, and are left).
bool parse_splits(std::string_view value, GameBest* game, std::string* why) {
    // Read aside first, so a line that fails halfway leaves the game's splits alone.
    Split read[MAX_STAGES];
    int count = 0;
    for (std::string_view word; !(word = next_word(&value)).empty(); ++count) {
        const size_t slash = word.find('/');
        // The count is tested first, which keeps read[count] inside the array. An at of 0 is
        // refused because it marks a missing split; a play of 0 is accepted.
        if (count == MAX_STAGES || slash == std::string_view::npos ||
            !parse_count(word.substr(0, slash), &read[count].at) ||
            !parse_count(word.substr(slash + 1), &read[count].play) || !read[count].at) {
            *why =
                "splits wants at/play ticks for each stage, at most " + std::to_string(MAX_STAGES);
            return false;
        }
    }
    // "296/133 812/400" is taken only by a game of 812 ticks. Before the game's line has been read
    // its ticks are 0, which no at can equal, so splits that come first are dropped without an
    // error.
    if (count && read[count - 1].at == game->ticks)
        std::copy(read, read + MAX_STAGES, game->splits);
    return true;
}

// One "key = value" line of a set into *set; false with the reason in *why. A key that comes
// twice keeps the better of its two (a file put together by hand, or from two files).
bool parse_entry(std::string_view key, std::string_view value, StageSetRecords* set,
                 std::string* why) {
    if (key == "reached") {
        for (std::string_view word; !(word = next_word(&value)).empty();) {
            uint32_t stage = 0;
            if (!parse_count(word, &stage) || stage < 1 || stage > MAX_STAGES) {
                *why = quoted(word) + " is no stage";
                return false;
            }
            // Stage 1 is bit 0, so "1 3" sets 1 and 4, together 5. A second reached line adds to
            // the first.
            set->reached |= (uint16_t)(1u << (stage - 1));
        }
        return true;
    }
    StageBest read;
    if (key == "game") {
        if (!parse_best(value, &read.ticks, &read.date, &read.lives_lost)) {
            *why = "game wants ticks, a date and the continues";
            return false;
        }
        keep_better_game(&set->game, {read.ticks, read.date, read.lives_lost});
        return true;
    }
    if (key == "splits") return parse_splits(value, &set->game, why);
    uint32_t speed = 100;
    // "stage03@80" splits into stage03 and speed 80. Without an '@' the name is the whole key and
    // the speed stays 100; "@100" is refused, so a full-speed time has one spelling.
    const size_t at = key.find('@');
    const std::string_view name = key.substr(0, at);
    if (at != std::string_view::npos &&
        (!parse_count(key.substr(at + 1), &speed) || speed < 1 || speed > 99)) {
        *why = quoted(key) + " names no speed below 100";
        return false;
    }
    // A stage's key is its file's name without the suffix.
    const int stage = stage_file_number(std::string(name) + STAGE_FILE_SUFFIX);
    if (stage >= 1 && stage <= MAX_STAGES) {
        if (!parse_best(value, &read.ticks, &read.date, &read.lives_lost)) {
            *why = std::string(key) + " wants ticks, a date and the lives lost";
            return false;
        }
        // Looking up a speed in slowed creates its entry, which the time just read then fills, as
        // parse_best lets no 0 through.
        StageBest& best =
            speed == 100 ? set->stages[stage - 1] : set->slowed[stage - 1][(int)speed];
        keep_better(&best.ticks, &best.date, &best.lives_lost, read.ticks, read.date,
                    read.lives_lost);
        return true;
    }
    *why = "unknown key " + quoted(key);
    return false;
}

// "stage03 = 248 2026-12-31 0", the line of a stage's best.
std::string best_line(const std::string& key, const StageBest& best) {
    return key + " = " + std::to_string(best.ticks) + " " + best.date + " " +
           std::to_string(best.lives_lost) + "\n";
}

} // namespace

// The index stores a position rather than a pointer, because the vector may move its sets as it
// grows. For the same reason the returned pointer holds only until another set is added.
StageSetRecords* records_set(Records* records, const std::string& hash) {
    const auto [at, added] = records->index.try_emplace(hash, records->sets.size());
    if (added) {
        records->sets.push_back({});
        records->sets.back().hash = hash;
    }
    return &records->sets[at->second];
}

// Unlike records_set it adds nothing for an unknown hash and returns null instead.
const StageSetRecords* find_records_set(const Records& records, const std::string& hash) {
    const auto at = records.index.find(hash);
    return at == records.index.end() ? nullptr : &records.sets[at->second];
}

std::string format_records(const Records& records) {
    std::string text = HEADER;
    for (const StageSetRecords& set : records.sets) {
        text += "\n[stages " + set.hash + "]\nreached =";
        for (int stage = 1; stage <= MAX_STAGES; ++stage)
            if (set.reached & (1u << (stage - 1))) text.append(" ").append(std::to_string(stage));
        text += "\n";
        for (int stage = 1; stage <= MAX_STAGES; ++stage) {
            const StageBest& best = set.stages[stage - 1];
            // A stage without a time gets no line, since the parser would refuse one with 0 ticks.
            if (!best.ticks) continue;
            text += best_line(stage_name(stage), best);
        }
        for (int stage = 1; stage <= MAX_STAGES; ++stage)
            for (const auto& [speed, best] : set.slowed[stage - 1]) {
                if (!best.ticks) continue; // looked up, never set
                text += best_line(stage_name(stage) + "@" + std::to_string(speed), best);
            }
        if (set.game.ticks)
            text += "game = " + std::to_string(set.game.ticks) + " " + set.game.date + " " +
                    std::to_string(set.game.continues) + "\n";
        // This line has to follow the game's, because the parser matches the last split against
        // the ticks it has already read.
        if (set.game.ticks && set.game.splits[0].at) {
            text += "splits =";
            for (const Split& split : set.game.splits)
                if (split.at)
                    text += " " + std::to_string(split.at) + "/" + std::to_string(split.play);
            text += "\n";
        }
    }
    return text;
}

bool parse_records(const std::string& text, Records* records, std::string* error) {
    Records read;
    StageSetRecords* set = nullptr;
    const std::string_view all(text);
    // Room for every set at once: a block starts at each '[' that begins a line, and its line
    // takes at least the bytes of "[stages HASH]\n".
    size_t blocks = !all.empty() && all[0] == '[';
    for (size_t at = all.find("\n["); at != std::string_view::npos; at = all.find("\n[", at + 1))
        ++blocks;
    // A full block line is 8 + 16 + 1 + 1 = 26 bytes. The cap keeps a text of bare '[' lines from
    // reserving far too much: 2600 bytes of them count 1300 blocks but reserve 101.
    blocks = std::min(blocks, all.size() / 26 + 1);
    read.sets.reserve(blocks);
    read.index.reserve(blocks);
    int number = 0;
    for (size_t start = 0; start < all.size();) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = trimmed(all.substr(start, end - start));
        // After a last line without a newline this passes the end of the text, which stops the
        // loop.
        start = end + 1;
        ++number;
        std::string why;
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            // "[stages " and "]" take 9 characters, so a longer line has something between them:
            // 25 characters leave a hash of 16. Any other form gives an empty hash, which is_hash
            // refuses.
            const std::string_view hash =
                line.size() > 9 && line.back() == ']' && line.substr(0, 8) == "[stages "
                    ? line.substr(8, line.size() - 9)
                    : std::string_view();
            if (!is_hash(hash))
                why = "not a '[stages HASH]' line";
            else if (read.index.count(std::string(hash)))
                why = "the stages " + std::string(hash) + " come twice";
            else
                set = records_set(&read, std::string(hash));
        } else if (!set) {
            why = "an entry before the first '[stages HASH]' line";
        } else {
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                why = "not a 'key = value' line";
            else
                parse_entry(trimmed(line.substr(0, equals)), line.substr(equals + 1), set, &why);
        }
        // A failed parse_entry shows up here too, as each of its failures fills why; that is why
        // its result is not tested above.
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    *records = std::move(read);
    return true;
}

// The stage counts from 1 and must be within MAX_STAGES, as it is not checked. The slowed times
// are searched with find, so asking adds no empty entry; 0 means no time.
uint32_t stage_best_at(const StageSetRecords& set, int stage, int speed) {
    if (speed == 100) return set.stages[stage - 1].ticks;
    const auto slowed = set.slowed[stage - 1].find(speed);
    return slowed == set.slowed[stage - 1].end() ? 0 : slowed->second.ticks;
}

// A time beats no time, no time beats nothing, and equal times don't beat each other: (248, 0) is
// true, (0, 248) and (248, 248) are false.
bool beats(uint32_t ticks, uint32_t best) {
    return ticks && (!best || ticks < best);
}

void merge_records(Records* into, const Records& from) {
    for (const StageSetRecords& other : from.sets) {
        StageSetRecords* set = records_set(into, other.hash);
        set->reached |= other.reached;
        for (int i = 0; i < MAX_STAGES; ++i) {
            StageBest& best = set->stages[i];
            const StageBest& theirs = other.stages[i];
            keep_better(&best.ticks, &best.date, &best.lives_lost, theirs.ticks, theirs.date,
                        theirs.lives_lost);
            for (const auto& [speed, slow] : other.slowed[i]) {
                // A speed that the target lacks starts as an empty entry. It stays empty when the
                // other side's is empty too, and format_records then skips it.
                StageBest& mine = set->slowed[i][speed];
                keep_better(&mine.ticks, &mine.date, &mine.lives_lost, slow.ticks, slow.date,
                            slow.lives_lost);
            }
        }
        keep_better_game(&set->game, other.game);
    }
}

// One missing stage makes the whole sum 0, so a partial sum never passes for a complete one: 248
// and 133 give 381, but with a third stage unset the sum of three is 0.
uint32_t sum_of_best(const StageSetRecords& set, int stages) {
    uint32_t sum = 0;
    for (int i = 0; i < stages && i < MAX_STAGES; ++i) {
        if (!set.stages[i].ticks) return 0;
        sum += set.stages[i].ticks;
    }
    return sum;
}

std::string stage_time_text(uint32_t ticks) {
    const uint64_t hundredths = hundredths_of(ticks);
    char text[32];
    // The fraction is padded to two digits: 1305 hundredths read 13.05, not 13.5.
    std::snprintf(text, sizeof text, "%llu.%02llu", (unsigned long long)(hundredths / 100),
                  (unsigned long long)(hundredths % 100));
    return text;
}

// Minutes are not carried into hours. 7265 hundredths are 72 whole seconds and read 1:12.65.
std::string game_time_text(uint32_t ticks) {
    const uint64_t hundredths = hundredths_of(ticks);
    const uint64_t seconds = hundredths / 100;
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", (unsigned long long)(seconds / 60),
                  (unsigned long long)(seconds % 60), (unsigned long long)(hundredths % 100));
    return text;
}

std::string open_stages_text(uint16_t reached) {
    // Stage 1 counts as open even when nothing has been reached.
    reached |= 1;
    std::string text;
    for (int stage = 1; stage <= MAX_STAGES; ++stage) {
        if (!(reached & (1u << (stage - 1)))) continue;
        int last = stage;
        // Bit number last belongs to stage last + 1, so this tests the next stage. With 1, 2, 3
        // and 5 reached, last climbs from 1 to 3 and stops at the missing 4; the text becomes
        // "1-3, 5".
        while (last < MAX_STAGES && (reached & (1u << last)))
            ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(stage);
        if (last > stage) text.append("-").append(std::to_string(last));
        // Skips the stages the range has covered; the loop's own step then moves past its end.
        stage = last;
    }
    return text;
}
