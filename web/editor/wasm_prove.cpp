// The solver in the editor's Web Workers: each worker opens the stage text it is given, then
// either proves it, telling the page how far it has come as it goes, or plays it once with the
// human-paced player. The page runs the proof and each seed in a worker of its own, side by
// side, and ends the workers to cancel.
#include "platform/web/page_names.h"
#include "stage_proof.h"
#include "state_json.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

EM_JS(void, post_progress, (const char* type, double states, int goal_tick),
      { postMessage({type : UTF8ToString(type), states : states, goal_tick : goal_tick}); });

void tell(uint64_t states, uint32_t goal_tick) {
    post_progress(page_names::PROGRESS_MESSAGE, (double)states, (int)goal_tick);
}

StageStart g_start;
bool g_started = false;
std::string g_answer;

} // namespace

extern "C" {

// Writes the text as the first stage of the data folder and plays to its start of play; 1 when
// play started there.
EMSCRIPTEN_KEEPALIVE int open_stage(const char* text, int size) {
    mkdir("stage", 0755);
    FILE* file = std::fopen("stage/stage01.std", "wb");
    if (file) {
        std::fwrite(text, 1, (size_t)size, file);
        std::fclose(file);
    }
    g_started = open_first_stage(&g_start);
    return g_started ? 1 : 0;
}

// Proves the stage open_stage started within the budget.
EMSCRIPTEN_KEEPALIVE const char* prove_stage(double seconds) {
    StageProof proof;
    if (g_started) {
        SearchSettings settings;
        settings.seconds = seconds;
        settings.progress = tell;
        proof = prove_stage_from(g_start, settings);
    } else {
        proof.why = "the stage never started";
    }
    g_answer = "{\"found\":";
    g_answer += proof.found ? "true" : "false";
    g_answer += ",\"goal_tick\":" + std::to_string(proof.goal_tick);
    g_answer += ",\"time_limit\":" + std::to_string(g_start.time_limit);
    g_answer += ",\"states\":" + std::to_string(proof.states);
    g_answer += ",\"why\":";
    append_string(&g_answer, proof.why);
    g_answer += ",\"keys\":";
    append_string(&g_answer, proof.keys);
    g_answer += ",\"path\":[";
    for (size_t i = 0; i < proof.path.size(); ++i) {
        if (i) g_answer += ",";
        append_float(&g_answer, proof.path[i]);
    }
    g_answer += "]}";
    return g_answer.c_str();
}

// One run of the human-paced player on the stage open_stage started: how it ended
// ("cleared", "burst" or "time over"), on which tick of play, whether it took the one-up, and
// where the balloon's box stood at the end.
EMSCRIPTEN_KEEPALIVE const char* human_stage(int seed) {
    if (!g_started) return "{\"end\":\"not started\",\"tick\":0,\"one_up\":false}";
    HumanEndPlace place;
    const HumanRun run = human_run_from(g_start, (uint64_t)seed, &place);
    const char* end = run.end == HUMAN_CLEARED ? "cleared"
                      : run.end == HUMAN_BURST ? "burst"
                                               : "time over";
    g_answer = std::string("{\"end\":\"") + end + "\",\"tick\":" + std::to_string(run.end_tick) +
               ",\"one_up\":" + (run.one_up_taken ? "true" : "false") + ",\"x\":";
    append_float(&g_answer, place.x);
    g_answer += ",\"y\":";
    append_float(&g_answer, place.y);
    g_answer += "}";
    return g_answer.c_str();
}
}
