#include "records/ghost.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "media/surface.h"
#include "platform/numeric.h"
#include "records/game_aside.h"
#include "records/record_keeper.h"
#include "records/records_session.h"
#include "run/medal_table.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"

#include <cstdlib>

GhostView g_ghost;
bool (*g_ghost_best_replay)(int stage, std::string* text);

namespace {

// The ghost's colour: the palette's nearest to a pale cyan, which no needle, turret or shot
// wears, so a ghost never reads as a hazard.
constexpr Rgb GHOST_RGB = {140, 255, 255};
constexpr int MARKER_RADIUS = 4; // the diamond over a ghost that has reached its goal
constexpr int MARKER_GAP = 3;    // between the diamond and the top of the box

void put_pixel(uint8_t* pixels, int32_t pitch, int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT)
        pixels[(size_t)y * (size_t)pitch + (size_t)x] = (uint8_t)colour;
}

// The slot's w x h cell at (left, top) as a see-through shape at (x, y): every other pixel of
// it on a checkerboard, and with `outlined` its edge whole.
void draw_shape(uint8_t* pixels, int32_t pitch, int x, int y, const SpriteSlot& slot, int left,
                int top, int w, int h, bool outlined, int colour) {
    const PlatformSurface* s = slot.surface;
    if (!s || left < 0 || top < 0 || left + w > s->width || top + h > s->height) return;
    const auto solid = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= w || row >= h) return false;
        const uint8_t p = s->pixels[(size_t)(top + row) * (size_t)s->pitch + (size_t)(left + col)];
        return s->color_key > 255 || p != s->color_key;
    };
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            if (!solid(col, row)) continue;
            const bool edge = outlined && (!solid(col - 1, row) || !solid(col + 1, row) ||
                                           !solid(col, row - 1) || !solid(col, row + 1));
            if (edge || ((x + col + y + row) & 1) == 0)
                put_pixel(pixels, pitch, x + col, y + row, colour);
        }
}

void draw_marker(uint8_t* pixels, int32_t pitch, int cx, int cy, int colour) {
    for (int d = 0; d <= MARKER_RADIUS; ++d) {
        const int e = MARKER_RADIUS - d;
        put_pixel(pixels, pitch, cx - d, cy - e, colour);
        put_pixel(pixels, pitch, cx + d, cy - e, colour);
        put_pixel(pixels, pitch, cx - d, cy + e, colour);
        put_pixel(pixels, pitch, cx + d, cy + e, colour);
    }
}

uint32_t best_ticks(int stage) {
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    return set && stage >= 1 && stage <= MAX_STAGES ? set->stages[stage - 1].ticks : 0;
}

// The replay the mode races on the stage: the best's, or the solver's proof beside the stages
// played (the data folder's replays/, or the pack's). Empty when there is none.
std::string ghost_replay_text(GhostMode mode, int stage) {
    std::string path, text, error;
    if (mode == GHOST_BEST && !best_ticks(stage)) return "";
    if (mode == GHOST_BEST && g_ghost_best_replay)
        return g_ghost_best_replay(stage, &text) ? text : "";
    if (mode == GHOST_BEST) {
        if (g_records.store.dir.empty()) return "";
        path = replay_path(g_records.store, stage);
    } else {
        path = played_proofs_folder() + "/" + stage_name(stage) + ".keys";
    }
    return read_key_file(path, &text, &error) == KEY_FILE_OK ? text : "";
}

// A replay given to race is played from the live game's start at its stage, wherever its
// header says it started (the editor proves a stage as stage 1, a link plays it as stage 1).
std::vector<GhostPoint> track_from_text(const std::string& text, bool given, int stage) {
    std::string error;
    KeyScript keys;
    if (text.empty() || !parse_key_script(text, &keys, &error)) return {};
    return ghost_track_of(keys, given ? stage : replay_start_stage(text), stage);
}

int live_stage() {
    Task* root = live_root();
    return root ? root_game(root)->stage : 0;
}

} // namespace

const char* ghost_mode_name(GhostMode mode) {
    return mode == GHOST_BEST ? "best" : mode == GHOST_SOLVER ? "solver" : "off";
}

bool parse_ghost_mode(const std::string& word, GhostMode* mode) {
    for (GhostMode m : {GHOST_OFF, GHOST_BEST, GHOST_SOLVER})
        if (word == ghost_mode_name(m)) {
            *mode = m;
            return true;
        }
    return false;
}

std::vector<GhostPoint> ghost_track_of(const KeyScript& keys, int start_stage, int stage) {
    GameAside aside;
    put_game_aside(&aside);
    // The ghost's reads of the stage files are not the run's: the records do not hear of them.
    const StageReadWatcher watcher = watch_stage_reads(nullptr);
    KeyCursor cursor = key_cursor(&keys);
    ScriptedClock clock = {aside.input.clock_ms, TICK_MS};
    std::vector<GhostPoint> track;
    bool cleared = false;
    for (uint64_t tick = 1; tick <= keys.total_ticks && !cleared; ++tick) {
        const uint8_t tick_keys = next_keys(&cursor);
        const auto [before, after] = run_scripted_tick(&clock, tick_keys, start_stage);
        const GameRecord* game = root_game(live_root());
        if (after == play_watch && before != play_watch) track.clear();
        Task* player = live_task(game->player_task, PRIORITY_PLAYER);
        if (game->stage != stage || !player || (track.empty() && after != play_watch)) continue;
        const PlayerRecord* p = record_of<PlayerRecord>(player);
        track.push_back({p->x, p->y, p->aim, tick_keys});
        cleared = after == stage_clear_wait || after == game_clear_wait;
    }
    watch_stage_reads(watcher);
    take_game_back(&aside);
    if (!cleared) track.clear();
    return track;
}

void ghost_follow(TaskFn before, TaskFn after) {
    GhostView& g = g_ghost;
    if (after == play_watch && before != play_watch) {
        g.racing = true;
        g.index = 0;
    } else if (!after || after == stage_setup || after == title_setup) {
        g.racing = false;
    } else if (g.racing) {
        ++g.index;
    }
    if (g.mode == GHOST_OFF || after != play_watch) return;
    const int stage = live_stage();
    const uint32_t best = g.mode == GHOST_BEST ? best_ticks(stage) : 0;
    if (stage == g.track_stage && g.mode == g.track_mode && best == g.track_best &&
        g.given_count == g.track_given)
        return;
    const bool given = !g.given.empty() && g.given_stage == stage;
    g.track = track_from_text(given ? g.given : ghost_replay_text(g.mode, stage), given, stage);
    g.track_stage = stage;
    g.track_mode = g.mode;
    g.track_best = best;
    g.track_given = g.given_count;
}

void ghost_race_given(const std::string& text, int stage) {
    GhostView& g = g_ghost;
    g.given = text;
    g.given_stage = stage;
    ++g.given_count;
    if (g.mode == GHOST_OFF) g.mode = g.chosen;
}

bool ghost_place(GhostPlace* place) {
    const GhostView& g = g_ghost;
    Task* root = live_root();
    if (g.mode == GHOST_OFF || !g.racing || g.track.empty() || !root ||
        g.track_stage != root_game(root)->stage || g.track_mode != g.mode)
        return false;
    Task* map = live_task(root_game(root)->map_task, PRIORITY_MAP);
    if (!map) return false;
    const MapRecord* m = record_of<MapRecord>(map);
    place->at_goal = g.index >= g.track.size() - 1;
    place->point = g.track[place->at_goal ? g.track.size() - 1 : g.index];
    place->sx = trunc_to_int((double)place->point.x - m->camera_x);
    place->sy = trunc_to_int((double)place->point.y - m->camera_y);
    return true;
}

uint8_t ghost_colour() {
    return palette_index_near(GHOST_RGB);
}

void draw_ghost(uint8_t* pixels, int32_t pitch) {
    GhostPlace at;
    if (!pixels || !ghost_place(&at)) return;
    const int colour = ghost_colour();
    // The frame holds the 36 aims in 4 columns of 9 cells, as the balloon task draws it.
    const int a = trunc_to_int(at.point.aim);
    draw_shape(pixels, pitch, at.sx, at.sy, g_sprites[SPRITE_FRAME], 48 * (a / 9), 48 * (a % 9),
               TILE_SIZE, TILE_SIZE, false, colour);
    draw_shape(pixels, pitch, at.sx + 4, at.sy + 4, g_sprites[SPRITE_BALLOON], 0, 0, 40, 40, true,
               colour);
    if (at.at_goal)
        draw_marker(pixels, pitch, at.sx + TILE_SIZE / 2, at.sy - MARKER_GAP - MARKER_RADIUS,
                    colour);
}
