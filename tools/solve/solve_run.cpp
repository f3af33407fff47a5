#include "solve_run.h"

#include "human.h"
#include "input_window.h"
#include "jobs.h"
#include "key_window.h"
#include "limit_rule.h"
#include "medals.h"
#include "play.h"
#include "progress.h"
#include "proof.h"
#include "search.h"
#include "verify.h"

#include "game/flow.h"
#include "game/snapshot.h"
#include "game/stage.h"
#include "platform/file_replace.h"
#include "run/data_dir.h"
#include "run/stage_pack.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Setup {
    SimData data;        // the data folder and the pack (absolute)
    std::string stages;  // the pack as the command line named it, for the replay lines
    std::string out_dir; // absolute
    std::string sim;
    SearchSettings search;
    HumanSettings human;
    bool draw = false;
};

// "stage 07": how the reports name a stage.
std::string stage_label(int stage) {
    char label[16];
    std::snprintf(label, sizeof label, "stage %02d", stage);
    return label;
}

std::string proof_path(const Setup& s, int stage) {
    return s.out_dir + "/" + proof_file_name(stage);
}

std::string states_text(uint64_t states) {
    return std::to_string(states) + " states";
}

bool human_keys(const Proof& proof, std::string* error) {
    uint64_t tick = first_hasty_change(proof.script);
    if (tick)
        *error = "the keys change on tick " + std::to_string(tick) +
                 ", sooner than three ticks after the change before";
    return tick == 0;
}

// Writes the proof into a fresh file beside its final place, has the simulator replay it, and
// only then puts it in place: a proof that does not replay never stands where a proof is
// expected.
bool publish(const Setup& s, const std::string& path, const Proof& proof, std::string* error) {
    if (!human_keys(proof, error)) return false;
    FileReplacement fresh;
    if (!begin_replacement(path, 0644, &fresh, error) ||
        !write_to_replacement(&fresh, proof_text(proof), error))
        return false;
    if (!verify_proof(s.sim, s.data, fresh.temporary, proof, error)) {
        abandon_replacement(&fresh);
        return false;
    }
    return finish_replacement(&fresh, error);
}

// The keys of one stage's play, as a stage proof holds them after the start of play.
std::vector<uint8_t> stage_keys(const Proof& proof) {
    std::vector<uint8_t> keys;
    KeyCursor cursor = key_cursor(&proof.script);
    for (uint64_t t = 0; t < proof.script.total_ticks; ++t) {
        uint8_t k = next_keys(&cursor);
        if (t >= proof.play_start) keys.push_back(k);
    }
    return keys;
}

// How far the game came on its way to the start of play of a stage.
enum StageReach : int { STAGE_REACHED, STAGE_NO_GAME, STAGE_NEVER_STARTED };

// Why a stage's play was not reached, in the words of every mode's report.
std::string unreached(StageReach reach) {
    return reach == STAGE_NO_GAME ? "the headless game did not start"
                                  : "the stage never started: no stage file?";
}

// Where play of the stage begins in the run so far, and the limit the game read there.
void note_play_start(const Play& play, Proof* proof) {
    proof->play_start = play.script.total_ticks;
    proof->time_limit = play_game()->time_limit;
}

// Opens the headless game and plays from program start to the start of play of the stage,
// drawing nothing from there on unless --draw asks for it; the proof of the stage is begun
// there.
StageReach reach_stage(const Setup& s, int stage, Play* play, Proof* proof) {
    if (!play_open()) return STAGE_NO_GAME;
    if (!play_to_stage(play, stage)) return STAGE_NEVER_STARTED;
    if (!s.draw) play_stop_drawing();
    proof->start_stage = stage;
    proof->last_stage = stage;
    proof->stages = s.stages;
    note_play_start(*play, proof);
    return STAGE_REACHED;
}

// Finds the stage's keys from the game as it stands at the start of play and plays them: first
// the stage's own proof, when there is one that also works from here, else a search. The goal's
// tick of play, or 0 with the reason in *why.
uint32_t clear_stage(const Setup& s, int stage, Play* play, const Proof* known, std::string* why,
                     uint64_t* states) {
    const std::vector<uint8_t> start = play_save();
    const Play before = *play;
    if (known) {
        uint32_t goal = play_for_goal(play, stage_keys(*known));
        if (goal) return goal;
        snapshot_restore(start.data());
        *play = before;
    }
    SearchSettings search = s.search;
    search.progress = progress_show;
    progress_start(stage_label(stage));
    SearchOutcome found = search_goal(play->clock.clock, search);
    progress_end();
    *states = found.states;
    snapshot_restore(start.data());
    if (!found.found) {
        *why = found.why + ", " + states_text(found.states);
        return 0;
    }
    uint32_t goal = play_for_goal(play, found.keys);
    if (goal != found.goal_tick) *why = "the way found did not replay the same in the solver";
    return goal == found.goal_tick ? goal : 0;
}

JobReport solve_stage(const Setup& s, int stage) {
    const std::string name = stage_label(stage);
    Play play;
    Proof proof;
    const StageReach reached = reach_stage(s, stage, &play, &proof);
    if (reached != STAGE_REACHED)
        return {name + ": not proven (" + unreached(reached) + ")", false};

    std::string why;
    uint64_t states = 0;
    uint32_t goal = clear_stage(s, stage, &play, nullptr, &why, &states);
    if (!goal) return {name + ": not proven (" + why + ")", false};
    proof.event_tick = proof.play_start + goal;
    proof.script = play.script;
    std::string error;
    if (!publish(s, proof_path(s, stage), proof, &error))
        return {name + ": not proven (" + error + ")", false};
    return {proof_summary(proof) + ", " + states_text(states), true};
}

// One game from the title through every stage, each stage played from the state the one before
// left (the player's keys carry over), reusing each stage's proof where it still works.
bool solve_full_game(const Setup& s) {
    Play play;
    Proof proof;
    for (int stage = 1; stage <= g_stage_count; ++stage) {
        StageReach reached = STAGE_REACHED;
        if (stage == 1)
            reached = reach_stage(s, 1, &play, &proof);
        else if (!play_to_next_stage(&play))
            reached = STAGE_NEVER_STARTED;
        if (reached != STAGE_REACHED) {
            std::printf("full game: not proven (%s: %s)\n", stage_label(stage).c_str(),
                        unreached(reached).c_str());
            return false;
        }
        note_play_start(play, &proof);
        Proof known;
        std::string error, why;
        bool have = read_proof(proof_path(s, stage), &known, &error) && known.last_stage == stage;
        uint64_t states = 0;
        uint32_t goal = clear_stage(s, stage, &play, have ? &known : nullptr, &why, &states);
        if (!goal) {
            std::printf("full game: not proven (%s: %s)\n", stage_label(stage).c_str(),
                        why.c_str());
            return false;
        }
        proof.last_stage = stage;
        proof.event_tick = proof.play_start + goal;
        std::printf("%s, %s\n", proof_summary(proof).c_str(),
                    states ? ("searched anew, " + states_text(states)).c_str()
                           : "its own proof's keys");
        std::fflush(stdout);
    }
    proof.start_stage = 0;
    proof.script = play.script;
    std::string error;
    if (!publish(s, proof_path(s, 0), proof, &error)) {
        std::printf("full game: not proven (%s)\n", error.c_str());
        return false;
    }
    std::printf("full game: cleared on tick %llu from the title, without a miss\n",
                (unsigned long long)proof.event_tick);
    return true;
}

// A replay in the simulator: it must reach its event on the tick its header names.
JobReport check_proof(const Setup& s, const std::string& path, const Proof& proof) {
    const std::string name = fs::path(path).filename().string();
    std::string error;
    if (!human_keys(proof, &error) || !verify_proof(s.sim, s.data, path, proof, &error))
        return {name + ": fails (" + error + ")", false};
    return {name + ": " + proof_event(proof) + " on tick " + std::to_string(proof.event_tick) +
                ", as " + (proof.seed ? "played" : "proven"),
            true};
}

// The stage's limit as its file sets it now (the game reads it at the start of play), judged
// by the runs on it.
JobReport judge_stage(const Setup& s, StageRuns runs) {
    Play play;
    Proof proof;
    const StageReach reached = reach_stage(s, runs.stage, &play, &proof);
    if (reached != STAGE_REACHED)
        return {stage_label(runs.stage) + ": " + unreached(reached), false};
    runs.limit = proof.time_limit;
    Verdict v = judge_limit(runs);
    return {v.text, v.ok};
}

// A proof of one stage among the runs of its stage: the solver's clear, or a human-paced run.
void add_run(StageRuns* runs, const Proof& p) {
    runs->stage = p.last_stage;
    const uint64_t ticks = p.event_tick - p.play_start;
    if (p.seed)
        runs->human.push_back({ticks, !p.missed && !p.one_up_taken});
    else
        runs->solver_ticks = ticks;
}

// Replays every file, then judges the limit of every stage they are of (a whole game's proof
// is only replayed). True when all of it holds.
bool check_files(const Setup& s, const std::vector<std::string>& files, int jobs) {
    std::vector<Proof> proofs(files.size());
    std::vector<std::string> unread;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (!read_proof(files[i], &proofs[i], &error))
            unread.push_back(fs::path(files[i]).filename().string() + ": fails (" + error + ")");
    }
    for (const std::string& line : unread)
        std::printf("%s\n", line.c_str());
    if (!unread.empty()) return false;
    bool ok = run_jobs((int)files.size(), jobs,
                       [&](int i) { return check_proof(s, files[(size_t)i], proofs[(size_t)i]); });
    std::map<int, StageRuns> stages;
    for (const Proof& p : proofs)
        if (p.start_stage != 0) add_run(&stages[p.last_stage], p);
    std::vector<StageRuns> judged;
    for (const auto& [stage, runs] : stages)
        judged.push_back(runs);
    return run_jobs((int)judged.size(), jobs,
                    [&](int i) { return judge_stage(s, judged[(size_t)i]); }) &&
           ok;
}

// The runs of each stage (the runs of stage i are jobs i * runs to i * runs + runs - 1) started
// from the last stage asked for: later stages take longer, and the jobs side by side end closer
// together when the longest start first.
std::vector<int> longest_first(const std::vector<int>& stages, int runs) {
    std::vector<int> stage_order(stages.size());
    for (size_t i = 0; i < stages.size(); ++i)
        stage_order[i] = (int)i;
    std::stable_sort(stage_order.begin(), stage_order.end(),
                     [&](int a, int b) { return stages[(size_t)a] > stages[(size_t)b]; });
    std::vector<int> order;
    for (int i : stage_order)
        for (int run = 0; run < runs; ++run)
            order.push_back(i * runs + run);
    return order;
}

// One run of the human-paced player, written where its name says and replayed by the
// simulator; ok when it cleared the stage without the one-up.
JobReport play_stage_human(const Setup& s, int stage, int seed) {
    const std::string name = stage_label(stage) + " seed " + std::to_string(seed);
    Play play;
    Proof proof;
    const StageReach reached = reach_stage(s, stage, &play, &proof);
    if (reached != STAGE_REACHED) return {name + ": " + unreached(reached), false};
    proof.seed = seed;
    HumanSettings settings = s.human;
    settings.seed = (uint64_t)seed;
    const HumanRun run = play_human(&play, settings);
    proof.event_tick = proof.play_start + run.end_tick;
    proof.missed = run.end != HUMAN_CLEARED;
    proof.one_up_taken = run.one_up_taken;
    proof.script = play.script;
    std::string error;
    if (!publish(s, s.out_dir + "/" + proof_file_name(stage, seed), proof, &error))
        return {name + ": the run did not replay (" + error + ")", false};
    std::string line = proof_summary(proof);
    if (run.end == HUMAN_TIME_OVER) line += ", time over";
    return {line, !proof.missed && !proof.one_up_taken};
}

// Every stage with seeds 1 to BAR_SEEDS, then its limit judged by those runs and by the
// solver's proof in the replays folder of the data folder, or of the pack when one is played.
bool run_bar(const Setup& s, const std::vector<int>& stages, int jobs) {
    const int runs = (int)stages.size() * BAR_SEEDS;
    run_jobs(
        runs, jobs,
        [&](int i) {
            return play_stage_human(s, stages[(size_t)(i / BAR_SEEDS)], i % BAR_SEEDS + 1);
        },
        longest_first(stages, BAR_SEEDS));
    std::vector<std::string> files;
    for (int stage : stages) {
        const std::string& set = s.data.stages_dir.empty() ? s.data.data_dir : s.data.stages_dir;
        files.push_back(set + "/replays/" + proof_file_name(stage));
        for (int seed = 1; seed <= BAR_SEEDS; ++seed)
            files.push_back(s.out_dir + "/" + proof_file_name(stage, seed));
    }
    return check_files(s, files, jobs);
}

// The setup from the options: the simulator to verify with, the paths made absolute before the
// solver changes into the data folder, the output folder. False (after saying why) on a bad
// argument.
bool set_up(SolveOptions* options, const char* program, Setup* s) {
    s->search = options->search;
    if (options->decision_states) s->human.decision_states = options->decision_states;
    s->draw = options->draw;
    s->sim = options->sim.empty() ? find_sim(program) : options->sim;
    if (s->sim.empty()) {
        std::fprintf(
            stderr,
            "skyframe-solve: no skyframe-sim beside this program; name it with --sim PATH\n");
        return false;
    }
    s->sim = fs::absolute(s->sim).string();
    for (std::string& file : options->check)
        file = fs::absolute(file).string();
    // A proof too large to be one is a bad argument, as in the simulator.
    for (const std::string& file : options->check) {
        std::string text, error;
        if (read_key_file(file, &text, &error) == KEY_FILE_TOO_LARGE) {
            std::fprintf(stderr, "skyframe-solve: %s\n", error.c_str());
            return false;
        }
    }
    // Proofs go where the solver was started, never into the (perhaps installed) data.
    s->out_dir = options->out_dir.empty() ? fs::current_path().string()
                                          : fs::absolute(options->out_dir).string();
    if (!options->stages_dir.empty()) {
        std::string error;
        if (!use_stage_pack(options->stages_dir, &error)) {
            std::fprintf(stderr, "skyframe-solve: the stages cannot be played: %s\n",
                         error.c_str());
            return false;
        }
        s->stages = options->stages_dir;
        s->data.stages_dir = fs::absolute(options->stages_dir).lexically_normal().string();
    }
    for (int stage : options->stages)
        if (stage > g_stage_count) {
            std::fprintf(stderr, "skyframe-solve: there are %d stages in %s, no stage %d\n",
                         g_stage_count, options->stages_dir.c_str(), stage);
            return false;
        }
    const DataDirEntry data = enter_game_data(options->data_dir, program);
    if (!data.entered) {
        std::fprintf(stderr, "skyframe-solve: %s\n", data.message.c_str());
        return false;
    }
    s->data.data_dir = fs::current_path().string();
    if (options->all)
        for (int stage = 1; stage <= g_stage_count; ++stage)
            options->stages.push_back(stage);
    return true;
}

// The median of the widths, and the widths as "3, 4, 5".
std::string widths_text(const std::vector<uint32_t>& widths) {
    std::vector<uint32_t> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (uint32_t width : widths) {
        if (!text.empty()) text += ", ";
        text += std::to_string(width);
    }
    return text + " ticks (median " + std::to_string(sorted[sorted.size() / 2]) + ")";
}

// Two windows of each run of one stage, all played from one start of play (every run of a stage
// reaches it the same way): how exactly its keys must come (input_window.h) and how late they
// may come (key_window.h), each run's tightest, and their medians.
JobReport stage_windows(const Setup& s, int stage, const std::vector<std::string>& files,
                        const std::vector<Proof>& proofs) {
    const std::string name = stage_label(stage);
    Play play;
    Proof start;
    const StageReach reached = reach_stage(s, stage, &play, &start);
    if (reached != STAGE_REACHED) return {name + ": " + unreached(reached), false};
    const std::vector<uint8_t> at_start = play_save();
    std::vector<uint32_t> input, late;
    std::string missed;
    for (size_t i = 0; i < files.size(); ++i) {
        const Proof& p = proofs[i];
        const std::string file = fs::path(files[i]).filename().string();
        if (p.play_start != start.play_start)
            return {file + ": its play does not start where the stage's does", false};
        if (p.missed) {
            missed += (missed.empty() ? "" : ", ") + file;
            continue;
        }
        std::vector<uint8_t> keys = stage_keys(p);
        keys.resize((size_t)(p.event_tick - p.play_start)); // to the goal's tick
        input.push_back(tightest_window(at_start, play.clock.clock, keys));
        KeyCursor cursor = key_cursor(&p.script);
        uint8_t before = 0;
        for (uint64_t t = 0; t < p.play_start; ++t)
            before = next_keys(&cursor);
        snapshot_restore(at_start.data());
        late.push_back(narrowest_window(play.clock.clock, before, keys).ticks);
    }
    const std::string not_timed = missed.empty() ? "" : "; missed, not timed: " + missed;
    if (input.empty()) return {name + ": no run cleared it" + not_timed, false};
    return {name + ": input windows " + widths_text(input) + "; late windows " + widths_text(late) +
                not_timed,
            true};
}

// The tightest windows of the runs, stage by stage (a whole game's proof has no stage).
bool time_windows(const Setup& s, const std::vector<std::string>& files, int jobs) {
    std::map<int, std::pair<std::vector<std::string>, std::vector<Proof>>> stages;
    bool ok = true;
    for (const std::string& file : files) {
        Proof p;
        std::string error;
        if (!read_proof(file, &p, &error) || p.start_stage == 0 || p.start_stage != p.last_stage) {
            std::printf("%s: %s\n", fs::path(file).filename().string().c_str(),
                        error.empty() ? "not a run of one stage" : error.c_str());
            ok = false;
            continue;
        }
        stages[p.last_stage].first.push_back(file);
        stages[p.last_stage].second.push_back(p);
    }
    std::vector<int> order;
    for (const auto& entry : stages)
        order.push_back(entry.first);
    return run_jobs((int)order.size(), jobs,
                    [&](int i) {
                        const auto& runs = stages[order[(size_t)i]];
                        return stage_windows(s, order[(size_t)i], runs.first, runs.second);
                    }) &&
           ok;
}

// The medals of every stage of the set from the headers of its proof and of its human-paced runs
// (seeds 1 to BAR_SEEDS) in the set's replays folder, which the bar tests replay; written to
// medals.txt in the output folder. False, writing nothing, when a stage lacks one of them.
bool write_medals(const Setup& s) {
    const std::string& set = s.data.stages_dir.empty() ? s.data.data_dir : s.data.stages_dir;
    MedalTable table;
    bool ok = true;
    for (int stage = 1; stage <= g_stage_count; ++stage) {
        StageRuns runs;
        for (int seed = 0; seed <= BAR_SEEDS; ++seed) {
            const std::string file =
                (seed ? "/replays/human/" : "/replays/") + proof_file_name(stage, seed);
            Proof p;
            std::string error;
            if (!read_proof(set + file, &p, &error) || p.start_stage != stage ||
                p.last_stage != stage || p.seed != seed) {
                std::printf("%s: %s\n", file.substr(1).c_str(),
                            error.empty() ? "not this stage's run" : error.c_str());
                ok = false;
                continue;
            }
            add_run(&runs, p);
        }
        if (ok) table.stages[stage - 1] = stage_medals(runs);
        const Medals& m = table.stages[stage - 1];
        if (ok)
            std::printf("%s: gold %s s, silver %s s, bronze %s s, the solver's line %s s\n",
                        stage_label(stage).c_str(), play_seconds(m.gold).c_str(),
                        play_seconds(m.silver).c_str(), play_seconds(m.bronze).c_str(),
                        play_seconds(m.solver).c_str());
    }
    if (!ok) return false;
    table.count = g_stage_count;
    std::string error;
    if (!replace_file(s.out_dir + "/" + MEDALS_FILE, format_medals(table), 0644, &error)) {
        std::printf("%s: %s\n", MEDALS_FILE, error.c_str());
        return false;
    }
    return true;
}

// Every stage with every seed, played at a person's pace.
bool run_human(const Setup& s, const SolveOptions& options) {
    const std::vector<int>& stages = options.stages;
    const std::vector<int>& seeds = options.seeds;
    const int count = (int)(stages.size() * seeds.size());
    return run_jobs(
        count, options.jobs,
        [&](int i) {
            return play_stage_human(s, stages[(size_t)i / seeds.size()],
                                    seeds[(size_t)i % seeds.size()]);
        },
        longest_first(stages, (int)seeds.size()));
}

} // namespace

int solve_run(SolveOptions options, const char* program) {
    Setup s;
    if (!set_up(&options, program, &s)) return SOLVE_EXIT_ERROR;
    if (options.mode == SOLVE_CHECK)
        return check_files(s, options.check, options.jobs) ? SOLVE_EXIT_OK : SOLVE_EXIT_FAILED;
    if (options.mode == SOLVE_WINDOWS)
        return time_windows(s, options.check, options.jobs) ? SOLVE_EXIT_OK : SOLVE_EXIT_FAILED;
    std::error_code ec;
    fs::create_directories(s.out_dir, ec);
    if (!fs::is_directory(s.out_dir, ec)) {
        std::fprintf(stderr, "skyframe-solve: cannot make the folder %s\n", s.out_dir.c_str());
        return SOLVE_EXIT_ERROR;
    }
    bool ok = false;
    switch (options.mode) {
    case SOLVE_FULL_GAME:
        ok = solve_full_game(s);
        break;
    case SOLVE_BAR:
        ok = run_bar(s, options.stages, options.jobs);
        break;
    case SOLVE_HUMAN:
        ok = run_human(s, options);
        break;
    case SOLVE_MEDALS:
        ok = write_medals(s);
        break;
    default: // SOLVE_STAGES
        ok = run_jobs((int)options.stages.size(), options.jobs,
                      [&](int i) { return solve_stage(s, options.stages[(size_t)i]); });
        break;
    }
    return ok ? SOLVE_EXIT_OK : SOLVE_EXIT_FAILED;
}
