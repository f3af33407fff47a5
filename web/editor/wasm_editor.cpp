// What the editor page calls in its WebAssembly module: each answer is JSON text that stays
// valid until the next call.
#include "editor_json.h"
#include "game/map.h"
#include "game/task_records.h"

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

// Where the game's camera stands for the balloon's box with its top-left corner at (x, y), on a
// map of width x height tiles: the map's own rule, on the position as the player's record holds it.
EMSCRIPTEN_KEEPALIVE const char* editor_camera(double x, double y, int width, int height) {
    MapRecord map{};
    map.width = width;
    map.height = height;
    PlayerRecord player{};
    player.x = (float)x;
    player.y = (float)y;
    follow_player(&map, &player);
    g_answer =
        "{\"x\":" + std::to_string(map.camera_x) + ",\"y\":" + std::to_string(map.camera_y) + "}";
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* editor_sprites() {
    g_answer = sprites_json();
    return g_answer.c_str();
}
}
