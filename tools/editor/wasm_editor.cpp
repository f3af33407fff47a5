// What the editor page calls in its WebAssembly module: each answer is JSON text that stays
// valid until the next call.
#include "editor_json.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {
std::string g_answer;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* editor_stage(const char* text, int size) {
    g_answer = stage_json(text, (size_t)size);
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* editor_loaded(const char* text, int size) {
    g_answer = loaded_json(text, (size_t)size);
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* editor_timeline(const char* text, int size, int ticks) {
    g_answer = timeline_json(text, (size_t)size, ticks);
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* editor_sprites() {
    g_answer = sprites_json();
    return g_answer.c_str();
}
}
