// The solver in the editor's Web Worker: proves the stage text it is given, telling the page
// how far it has come as it goes. The worker is ended to cancel a search.
#include "stage_proof.h"
#include "state_json.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

EM_JS(void, post_progress, (double states, int goal_tick),
      { postMessage({type : "progress", states : states, goal_tick : goal_tick}); });

void tell(uint64_t states, uint32_t goal_tick) {
    post_progress((double)states, (int)goal_tick);
}

std::string g_answer;

} // namespace

extern "C" {

// Writes the text as the first stage of the data folder and proves it within the budget.
EMSCRIPTEN_KEEPALIVE const char* prove_stage(const char* text, int size, double seconds) {
    mkdir("stage", 0755);
    FILE* file = std::fopen("stage/stage01.std", "wb");
    if (file) {
        std::fwrite(text, 1, (size_t)size, file);
        std::fclose(file);
    }
    SearchSettings settings;
    settings.seconds = seconds;
    settings.progress = tell;
    StageProof proof = prove_first_stage(settings);
    g_answer = "{\"found\":";
    g_answer += proof.found ? "true" : "false";
    g_answer += ",\"goal_tick\":" + std::to_string(proof.goal_tick);
    g_answer += ",\"time_limit\":" + std::to_string(proof.time_limit);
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
}
