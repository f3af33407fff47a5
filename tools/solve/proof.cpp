/*
 * Turns a Proof into the text of a proof file and back, and words the names, events and summaries
 * used in reports. proof_text writes prose for people, then one line of figures, and for a
 * human-paced run a second such line. read_proof takes the keys from the script itself and the
 * figures from those lines, skipping the prose. Both directions share the same two format strings,
 * so what one writes the other can scan.
 */
#include "proof.h"

#include "game/flow.h"
#include "run/tick_clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr uint64_t MIN_KEY_RUN = 3;

// Used by snprintf to write and by sscanf to read, so its conversions must mean the same to both.
// Changing the wording or the order makes proof files already written unreadable.
constexpr const char* FACTS =
    "proof: start-stage %d, last-stage %d, event-tick %llu, play-start %llu, time-limit %d";
constexpr const char* HUMAN_FACTS = "human-paced: seed %d, missed %d, one-up %d";

std::string replay_command(const Proof& p, const std::string& name) {
    std::string command = "skyframe-sim";
    if (!p.stages.empty()) command += " --stages " + p.stages;
    // Stage 0, the whole game, leaves the option out.
    if (p.start_stage) command += " --start-stage " + std::to_string(p.start_stage);
    return command + " --input " + name + " --until " + proof_event(p);
}

} // namespace

std::string play_seconds(uint64_t ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", (double)ticks * TICK_SECONDS);
    return text;
}

std::string proof_file_name(int start_stage, int seed) {
    // Tested first, so a whole game has this one name whatever the seed.
    if (start_stage == 0) return "full-game.keys";
    char name[32];
    if (seed)
        std::snprintf(name, sizeof name, "stage%02d-seed%d.keys", start_stage, seed);
    else
        std::snprintf(name, sizeof name, "stage%02d.keys", start_stage);
    return name;
}

const char* proof_event(const Proof& proof) {
    // The miss comes first: a run lost on the set's last stage is a "miss", not a "game_clear".
    if (proof.missed) return "miss";
    return proof.last_stage == g_stage_count ? "game_clear" : "stage_clear";
}

std::string proof_summary(const Proof& p) {
    char stage[32];
    if (p.seed)
        std::snprintf(stage, sizeof stage, "stage %02d seed %d", p.last_stage, p.seed);
    else
        std::snprintf(stage, sizeof stage, "stage %02d", p.last_stage);
    // play_start counts the ticks before play, so the difference includes the event's own tick:
    // 100 and 912 give 812. Both are unsigned, so event_tick must not be the smaller.
    uint64_t ticks = p.event_tick - p.play_start;
    return std::string(stage) + (p.missed ? ": missed on tick " : ": cleared in ") +
           std::to_string(ticks) + (p.missed ? " of play (" : " ticks (") + play_seconds(ticks) +
           " s of " + std::to_string(p.time_limit) + " s)" +
           (p.one_up_taken ? ", with the one-up" : "");
}

uint64_t first_hasty_change(const KeyScript& script) {
    // tick counts the ticks before run i, and run_start is the tick on which the present keys were
    // first held. Runs of 5, 2 and 4 ticks with differing keys: the change on tick 6 follows 5
    // ticks and passes, the one on tick 8 follows 8 - 6 = 2 and is returned.
    uint64_t tick = 0, run_start = 1;
    for (size_t i = 0; i < script.runs.size(); ++i) {
        // Neighbouring runs with equal keys count as one long hold, so run_start stays where it
        // was.
        if (i > 0 && script.runs[i].keys != script.runs[i - 1].keys) {
            if (tick + 1 - run_start < MIN_KEY_RUN) return tick + 1;
            run_start = tick + 1;
        }
        tick += script.runs[i].ticks;
    }
    return 0;
}

std::string proof_text(const Proof& p) {
    std::string name = proof_file_name(p.start_stage, p.seed);
    char facts[256];
    std::snprintf(facts, sizeof facts, FACTS, p.start_stage, p.last_stage,
                  (unsigned long long)p.event_tick, (unsigned long long)p.play_start, p.time_limit);
    std::string what = p.start_stage
                           ? "stage " + std::to_string(p.last_stage)
                           : "the whole game, stages 1 to " + std::to_string(g_stage_count) + ",";
    const std::string ticks = std::to_string(p.event_tick - p.play_start);
    const std::string seconds =
        play_seconds(p.event_tick - p.play_start) + " s of " + std::to_string(p.time_limit) + " s";
    std::string header;
    // The seed alone chooses the form. A solver's proof gets no human-paced line, which read_proof
    // takes as seed 0.
    if (p.seed) {
        char human[128];
        std::snprintf(human, sizeof human, HUMAN_FACTS, p.seed, p.missed ? 1 : 0,
                      p.one_up_taken ? 1 : 0);
        header = "Played by skyframe-solve --human --seed " + std::to_string(p.seed) + ": " + what +
                 " from the title, seeing the game 300 ms late, each key change 0 to 2 " +
                 "ticks late.\nReplay: " + replay_command(p, name) + "\n" +
                 (p.missed ? "The balloon is lost on tick " : "The goal counts on tick ") +
                 std::to_string(p.event_tick) + ", after " + ticks + " ticks of play (" + seconds +
                 ")" + (p.one_up_taken ? ", the one-up taken" : "") + ".\n" + facts + "\n" + human;
    } else {
        header = "Found by skyframe-solve: " + what + " from the title without a miss.\n" +
                 "Replay: " + replay_command(p, name) + "\n" + "The goal of stage " +
                 std::to_string(p.last_stage) + " counts on tick " + std::to_string(p.event_tick) +
                 ", after " + ticks + " ticks of play (" + seconds + ").\n" + facts;
    }
    return format_key_script(p.script, header);
}

// On failure *p may already be partly filled. p->stages is left as the caller set it, since
// neither line of figures carries it.
bool read_proof(const std::string& path, Proof* p, std::string* error) {
    std::string text;
    if (read_key_file(path, &text, error) != KEY_FILE_OK) return false;
    if (!parse_key_script(text, &p->script, error)) {
        *error = path + ": " + *error;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    bool facts = false;
    // Reset here because a solver's proof has no line that would set them, and *p may hold values
    // from an earlier use.
    p->seed = 0;
    p->missed = p->one_up_taken = false;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) != 0) continue;
        unsigned long long event = 0, start = 0;
        int seed = 0, missed = 0, one_up = 0;
        // Five conversions mean the whole line matched; prose lines fail at their first letters.
        // The ticks go through unsigned long long because %llu requires that type, which uint64_t
        // need not be.
        if (std::sscanf(line.c_str() + 2, FACTS, &p->start_stage, &p->last_stage, &event, &start,
                        &p->time_limit) == 5) {
            p->event_tick = event;
            p->play_start = start;
            facts = true;
        } else if (std::sscanf(line.c_str() + 2, HUMAN_FACTS, &seed, &missed, &one_up) == 3 &&
                   seed > 0) {
            // Copied only after all three fields matched, so half a match leaves the defaults
            // standing.
            p->seed = seed;
            p->missed = missed != 0;
            p->one_up_taken = one_up != 0;
        }
    }
    if (!facts) *error = path + ": no line \"# proof: ...\" saying what the replay must reach";
    return facts;
}
