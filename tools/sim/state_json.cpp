/*
 * Writes the game's state as JSON text straight onto the end of a caller's string, with no tree
 * built in between. append_state_json finds the root task's GameRecord and emits the fields in a
 * fixed order, handing the player, map, enemies, shots, sounds and boxes to helpers. Task pointers
 * taken from the record pass through live_task with the priority they should have before a record
 * is read from them; those that fail become null or are left out. Commas follow one convention: a
 * helper that adds a field writes the comma before it, so each object's first key is written by
 * hand.
 */
#include "state_json.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/live_tasks.h"
#include "game/task_records.h"
#include "sound/sound.h"
#include "state_names.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

void append_int(std::string* out, int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check. It writes no terminator, hence the append by range.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, result.ptr);
}

// The key goes out unescaped, so it must hold no quote, backslash or control character.
void append_key(std::string* out, const char* key) {
    out->push_back('"');
    out->append(key);
    out->append("\":");
}

// ,"key":
void append_field(std::string* out, const char* key) {
    // The comma comes first, so this is valid only after an earlier member of the same object.
    out->push_back(',');
    append_key(out, key);
}

void append_int_field(std::string* out, const char* key, int64_t value) {
    append_field(out, key);
    append_int(out, value);
}

void append_float_field(std::string* out, const char* key, float value) {
    append_field(out, key);
    append_float(out, value);
}

void append_name(std::string* out, const Task* task) {
    out->push_back('"');
    // Names go out unescaped: state_name returns only table entries or "unknown", all plain
    // identifiers.
    out->append(state_name(task));
    out->push_back('"');
}

void append_name_field(std::string* out, const char* key, const Task* task) {
    append_field(out, key);
    append_name(out, task);
}

// A pair named goal with 3 and 4 comes out as ,"goal":[3,4].
void append_pair(std::string* out, const char* key, int64_t a, int64_t b) {
    append_field(out, key);
    out->push_back('[');
    append_int(out, a);
    out->push_back(',');
    append_int(out, b);
    out->push_back(']');
}

void append_colour(std::string* out, const char* key, int index) {
    Rgb c = display_palette_entry(index);
    append_field(out, key);
    out->push_back('[');
    append_int(out, c.red);
    out->push_back(',');
    append_int(out, c.green);
    out->push_back(',');
    append_int(out, c.blue);
    out->push_back(']');
}

void append_player(std::string* out, Task* task) {
    // The cast rests on the caller: append_task hands over only what live_task returned for
    // PRIORITY_PLAYER.
    const PlayerRecord* p = record_of<PlayerRecord>(task);
    out->append("{\"x\":");
    append_float(out, p->x);
    append_float_field(out, "y", p->y);
    append_float_field(out, "vx", p->vx);
    append_float_field(out, "vy", p->vy);
    append_float_field(out, "aim", p->aim);
    append_int_field(out, "shot_tick", p->shot_tick);
    append_name_field(out, "state", task);
    out->push_back('}');
}

void append_map(std::string* out, Task* task) {
    const MapRecord* m = record_of<MapRecord>(task);
    out->append("{\"width\":");
    append_int(out, m->width);
    append_int_field(out, "height", m->height);
    append_int_field(out, "camera_x", m->camera_x);
    append_int_field(out, "camera_y", m->camera_y);
    append_float_field(out, "goal_frame", m->goal_frame);
    // Written as a number, not as JSON true or false, so readers must compare it with 0.
    append_int_field(out, "one_up_taken", m->one_up_taken);
    append_pair(out, "goal", m->goal_x, m->goal_y);
    append_pair(out, "one_up", m->one_up_x, m->one_up_y);
    append_name_field(out, "state", task);
    out->push_back('}');
}

void append_enemy(std::string* out, Task* task) {
    const EnemyRecord* e = record_of<EnemyRecord>(task);
    out->append("{\"x\":");
    append_int(out, e->x);
    append_int_field(out, "y", e->y);
    append_int_field(out, "w", e->w);
    append_int_field(out, "h", e->h);
    append_int_field(out, "sprite", e->sprite);
    append_int_field(out, "harmful", e->harmful);
    append_int_field(out, "defeated", e->defeated);
    append_int_field(out, "move_index", e->move_index);
    append_int_field(out, "move_frames", e->move_frames);
    append_int_field(out, "shot_clock", e->shot_clock);
    append_name_field(out, "state", task);
    out->push_back('}');
}

void append_shot(std::string* out, Task* task) {
    const ShotRecord* s = record_of<ShotRecord>(task);
    out->append("{\"x\":");
    append_float(out, s->x);
    append_float_field(out, "y", s->y);
    append_float_field(out, "vx", s->vx);
    append_float_field(out, "vy", s->vy);
    append_int_field(out, "from_player", s->from_player);
    out->push_back('}');
}

// "key":null, or the task's object when the task is alive.
void append_task(std::string* out, const char* key, Task* task, int32_t priority,
                 void (*append)(std::string*, Task*)) {
    append_field(out, key);
    // The key is already out at this point, so exactly one value has to follow, the object or
    // null.
    task = live_task(task, priority);
    if (task)
        append(out, task);
    else
        out->append("null");
}

// "key":null, or the name of the task's state when the task is alive.
void append_task_state(std::string* out, const char* key, Task* task, int32_t priority) {
    // Checked before any key is written, because append_name_field writes the key itself and would
    // otherwise repeat it.
    task = live_task(task, priority);
    if (task) {
        append_name_field(out, key, task);
        return;
    }
    append_field(out, key);
    out->append("null");
}

void append_enemies(std::string* out, const GameRecord* game) {
    append_field(out, "enemies");
    out->push_back('[');
    bool first = true;
    // A null game or a null array ends the loop before its first pass, which leaves an empty list.
    for (int32_t i = 0; game && game->enemies && i < game->enemy_count; ++i) {
        Task* task = live_task(game->enemies[i], PRIORITY_ENEMY);
        // Skipped enemies leave no placeholder, so a position in the output is not an index into
        // game->enemies: with only slots 0 and 2 alive, slot 2 is written second. The comma
        // therefore depends on first and not on i.
        if (!task) continue;
        if (!first) out->push_back(',');
        first = false;
        append_enemy(out, task);
    }
    out->push_back(']');
}

// Shots in run order: the list is sorted by priority, so they stand together.
void append_shots(std::string* out) {
    append_field(out, "balls");
    out->push_back('[');
    bool first = true;
    // Shots are found by walking the pool and not through the game record, so this needs no root.
    for (Task* task = g_task_pool.head; task; task = task->next) {
        if (!live_task(task, PRIORITY_SHOT)) continue;
        if (!first) out->push_back(',');
        first = false;
        append_shot(out, task);
    }
    out->push_back(']');
}

void append_sounds(std::string* out, const SoundEvent* sounds, int count) {
    // Indexed by the event's op, so the order must follow the SOUND_OP values, and SOUND_OP_STOP
    // must stay the last index for the range test below to fit the array.
    static const char* const OPS[] = {"play", "loop", "stop"};
    append_field(out, "sounds");
    out->push_back('[');
    for (int i = 0; i < count; ++i) {
        if (i) out->push_back(',');
        out->append("{\"id\":");
        append_int(out, sounds[i].id);
        append_field(out, "op");
        int op = sounds[i].op;
        append_string(out, op >= 0 && op <= SOUND_OP_STOP ? OPS[op] : "unknown");
        out->push_back('}');
    }
    out->push_back(']');
}

void append_boxes(std::string* out, const std::vector<SimBox>& boxes) {
    append_field(out, "boxes");
    out->push_back('[');
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i) out->push_back(',');
        out->append("{\"caption\":");
        // Captions and texts are free text, so they need the escaping that keys and state names do
        // without.
        append_string(out, boxes[i].caption);
        append_field(out, "text");
        append_string(out, boxes[i].text);
        out->push_back('}');
    }
    out->push_back(']');
}

} // namespace

void append_float(std::string* out, float value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out->append("null");
        return;
    }
    // As printf's "%.9g" writes it: nine significant digits read back as the same float.
    char digits[32];
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library has no to_chars for floating point; its printf is the C
    // locale's alone, so the text is the same.
    out->append(digits, (size_t)std::snprintf(digits, sizeof digits, "%.9g", (double)value));
#else
    // Widening to double is exact, so the nine digits are those of the float itself: 0.1f gives
    // 0.100000001. The longest results, such as -1.17549435e-38, stay well within the buffer.
    auto result =
        std::to_chars(digits, digits + sizeof digits, (double)value, std::chars_format::general, 9);
    out->append(digits, result.ptr);
#endif
}

void append_string(std::string* out, std::string_view text) {
    out->push_back('"');
    // The bytes must be unsigned: as signed chars, those from 0x80 up would be negative and fall
    // into the control character branch. As it is they pass through unchanged, so UTF-8 text stays
    // UTF-8.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out->push_back('\\');
            out->push_back((char)c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out->append(escaped);
        } else {
            out->push_back((char)c);
        }
    }
    out->push_back('"');
}

// report.boxes is dereferenced unconditionally, so a tick without boxes still needs a pointer to
// an empty vector. report.sounds is read only when sound_count is above zero.
void append_state_json(std::string* out, const TickReport& report) {
    Task* root = live_root();
    // Without a root (after the shutdown) every field of the game reads as zero.
    static const GameRecord NO_GAME{};
    const GameRecord* game = root ? root_game(root) : &NO_GAME;

    out->append("{\"tick\":");
    append_int(out, (int64_t)report.tick);
    append_int_field(out, "clock", report.clock);
    append_field(out, "state");
    if (root)
        append_name(out, root);
    else
        out->append("null");
    append_int_field(out, "stage", game->stage);
    append_int_field(out, "lives", game->lives);
    append_int_field(out, "phase", game->phase);
    append_int_field(out, "outcome", game->outcome);
    append_int_field(out, "time_limit", game->time_limit);
    append_int_field(out, "phase_tick", game->phase_tick);
    append_int_field(out, "hurry_playing", game->hurry_playing);
    append_field(out, "stage_time_left");
    out->push_back('[');
    // All 15 entries are written even without a root, so the array keeps its length.
    for (int s = 0; s < 15; ++s) {
        if (s) out->push_back(',');
        append_int(out, game->stage_time_left[s]);
    }
    out->push_back(']');
    // The fill value, the palette entries and the task count come from outside the GameRecord, so
    // they keep their current values when the game's own fields read as zero.
    append_int_field(out, "fill", g_fill_value);
    append_colour(out, "palette90", PALETTE_LIVE_LIGHT);
    append_colour(out, "palette91", PALETTE_LIVE_ACCENT);
    append_int_field(out, "tasks", g_task_pool.live_count);
    append_task(out, "player", game->player_task, PRIORITY_PLAYER, append_player);
    append_task_state(out, "balloon", game->balloon_task, PRIORITY_BALLOON);
    append_task_state(out, "hud", game->hud_task, PRIORITY_HUD);
    append_task(out, "map", game->map_task, PRIORITY_MAP, append_map);
    append_enemies(out, root ? game : nullptr);
    append_shots(out);
    append_sounds(out, report.sounds, report.sound_count);
    append_boxes(out, *report.boxes);
    out->push_back('}');
}
