/*
 * Turns stage text into JSON strings, built by appending to one std::string from the opening brace
 * to the closing one. stage_json reports the parsed text, with the words its entries were written
 * with and the problems found in it; loaded_json reports the same text as a stage world holds it
 * once loaded; timeline_json reports a run of its enemies over a number of ticks. Each of these
 * writes an "ok" field first and adds the data only when it is true. sprites_json takes no stage
 * and lists sprite file names. The small append helpers keep the commas right by looking at what
 * the string ends with or at the loop index.
 */
#include "editor_json.h"

#include "enemy_timeline.h"
#include "game/assets.h"
#include "game/stage_reader.h"
#include "run/stage_world.h"
#include "stage_check.h"
#include "state_json.h"

#include <vector>

namespace {

void append_int(std::string* out, int64_t value) {
    out->append(std::to_string(value));
}

void append_ints(std::string* out, const int32_t* values, size_t count) {
    out->push_back('[');
    for (size_t i = 0; i < count; ++i) {
        if (i) out->push_back(',');
        append_int(out, values[i]);
    }
    out->push_back(']');
}

// Decides on the comma from the last character: after "{" the result is "ok":, after a finished
// value it is ,"width":. The string must not be empty, since back() is read first. A value has to
// follow before the next key.
void append_key(std::string* out, const char* key) {
    if (out->back() != '{' && out->back() != '[') out->push_back(',');
    append_string(out, key);
    out->push_back(':');
}

void append_field(std::string* out, const char* key, int64_t value) {
    append_key(out, key);
    append_int(out, value);
}

// The word an entry was written with; an entry the file ends before has none, and gets a word
// that reads as the same kind.
std::string entry_word(const char* text, size_t size, const std::vector<StageMark>& marks,
                       size_t mark, const char* none) {
    std::string word = mark < marks.size() ? stage_word_at(text, size, marks[mark].offset) : "";
    return word.empty() ? none : word;
}

// Common shape for the three numbers of a move or a shot, so that append_entries can serve both
// through the numbers_of overloads.
struct Numbers {
    int32_t a, b, c;
};
Numbers numbers_of(const MoveStep& s) {
    return {s.dx, s.dy, s.frames};
}
Numbers numbers_of(const ShotStep& s) {
    return {s.vx, s.vy, s.time};
}

// Writes a list of lists, each entry being its word and three numbers: a move of 2, 0, 30 written
// as MOVE becomes ["MOVE",2,0,30]. Step i is paired with mark i, so the marks must belong to this
// enemy and be in step order. A count of zero gives [] and steps is not read.
template <class Step>
void append_entries(std::string* out, const char* key, const Step* steps, int32_t count,
                    const char* text, size_t size, const std::vector<StageMark>& marks,
                    const char* none) {
    append_key(out, key);
    out->push_back('[');
    for (int32_t i = 0; i < count; ++i) {
        if (i) out->push_back(',');
        out->push_back('[');
        append_string(out, entry_word(text, size, marks, (size_t)i, none));
        const Numbers n3 = numbers_of(steps[i]);
        for (int32_t n : {n3.a, n3.b, n3.c}) {
            out->push_back(',');
            append_int(out, n);
        }
        out->push_back(']');
    }
    out->push_back(']');
}

} // namespace

namespace {

const char* level_name(ProblemLevel level) {
    return level == PROBLEM_ERROR ? "error" : level == PROBLEM_WARNING ? "warning" : "note";
}

void append_problems(std::string* out, const char* text, size_t size) {
    append_key(out, "problems");
    out->push_back('[');
    for (const StageProblem& p : check_stage(text, size)) {
        // Each finished object ends in "}", so a last character of "[" means that this is the
        // first problem.
        if (out->back() != '[') out->push_back(',');
        out->push_back('{');
        append_key(out, "level");
        append_string(out, level_name(p.level));
        append_field(out, "line", p.line);
        append_key(out, "what");
        append_string(out, p.what);
        append_key(out, "effect");
        append_string(out, p.effect);
        out->push_back('}');
    }
    out->push_back(']');
}

// Each enemy's entry marks, in list order.
struct EntryMarks {
    std::vector<StageMark> moves, shots;
};

// Groups the flat list of marks by enemy. Move and shot marks go to the latest enemy mark, so an
// enemy mark has to come before them: back() on an empty list is undefined.
std::vector<EntryMarks> entry_marks(const std::vector<StageMark>& marks) {
    std::vector<EntryMarks> found;
    for (const StageMark& m : marks) {
        if (m.kind == STAGE_MARK_ENEMY) found.emplace_back();
        if (m.kind == STAGE_MARK_MOVE) found.back().moves.push_back(m);
        if (m.kind == STAGE_MARK_SHOT) found.back().shots.push_back(m);
    }
    return found;
}

// Writes fields without the braces around them, so that the caller can add moves and shots to the
// same object.
void append_enemy_box(std::string* out, const EnemyRecord& e) {
    append_field(out, "sprite", e.sprite);
    append_field(out, "x", e.x);
    append_field(out, "y", e.y);
    append_field(out, "w", e.w);
    append_field(out, "h", e.h);
    append_field(out, "harmful", e.harmful);
}

} // namespace

std::string stage_json(const char* text, size_t size) {
    std::vector<StageMark> marks;
    StageFile f{};
    std::string out = "{";
    const bool ok = parse_stage(text, size, &f, &marks);
    append_key(&out, "ok");
    out.append(ok ? "true" : "false");
    if (ok) {
        append_field(&out, "time_limit", f.time_limit);
        append_field(&out, "width", f.width);
        append_field(&out, "height", f.height);
        append_key(&out, "tiles");
        // The cast applies to the width first, so the product is taken in size_t.
        append_ints(&out, f.tiles, (size_t)f.width * f.height);
        const std::vector<EntryMarks> entries = entry_marks(marks);
        append_key(&out, "enemies");
        out.push_back('[');
        for (int32_t i = 0; i < f.enemy_count; ++i) {
            static const EnemyRecord NONE{};
            // enemy_count can be larger than the number of records read. With a count of 3 and two
            // records, the third enemy is written from NONE, with empty lists, so the array still
            // has enemy_count elements.
            const bool read = (size_t)i < f.enemies.size();
            const EnemyRecord& e = read ? f.enemies[(size_t)i] : NONE;
            static const EntryMarks NO_MARKS;
            const EntryMarks& m = read ? entries[(size_t)i] : NO_MARKS;
            if (i) out.push_back(',');
            out.push_back('{');
            append_enemy_box(&out, e);
            append_entries(&out, "moves", e.moves, e.move_count, text, size, m.moves, "MOVE");
            append_entries(&out, "shots", e.shots, e.shot_count, text, size, m.shots, "NONE");
            out.push_back('}');
        }
        out.push_back(']');
    }
    // Runs whether or not the parse succeeded. The problems that follow are worked out from the
    // text, not from f, so they are reported for a stage that failed to parse too.
    free_stage_file(&f);
    append_problems(&out, text, size);
    out.push_back('}');
    return out;
}

std::string loaded_json(const char* text, size_t size) {
    StageWorld world;
    std::string out = "{";
    const bool ok = stage_world_load(&world, text, size);
    append_key(&out, "ok");
    out.append(ok ? "true" : "false");
    if (ok) {
        const GameRecord* game = world_game(&world);
        const MapRecord* map = world_map(&world);
        const PlayerRecord* player = world_player(&world);
        append_field(&out, "time_limit", game->time_limit);
        append_field(&out, "width", map->width);
        append_field(&out, "height", map->height);
        append_key(&out, "tiles");
        append_ints(&out, map->tiles, (size_t)map->width * map->height);
        append_key(&out, "player");
        out.push_back('[');
        append_float(&out, player->x);
        out.push_back(',');
        append_float(&out, player->y);
        out.push_back(']');
        const int32_t places[4] = {map->goal_x, map->goal_y, map->one_up_x, map->one_up_y};
        append_key(&out, "goal_one_up");
        append_ints(&out, places, 4);
        append_key(&out, "enemies");
        out.push_back('[');
        for (int32_t i = 0; i < game->enemy_count; ++i) {
            const EnemyRecord* e = world_enemy(&world, i);
            if (i) out.push_back(',');
            out.push_back('{');
            // An enemy without a record becomes {}, which keeps the later enemies at their own
            // index.
            if (e) {
                append_enemy_box(&out, *e);
                append_key(&out, "moves");
                // Reads each step as four consecutive int32_t values and writes them flat, without
                // words: two moves give eight numbers. The cast and the factor 4 depend on the
                // layout of the step types, so they must change together.
                append_ints(&out, (const int32_t*)e->moves, (size_t)e->move_count * 4);
                append_key(&out, "shots");
                append_ints(&out, (const int32_t*)e->shots, (size_t)e->shot_count * 4);
            }
            out.push_back('}');
        }
        out.push_back(']');
    }
    // Comes after the last use of the game, map, player and enemy pointers, which were obtained
    // from the world. It is also reached when the load fails.
    stage_world_close();
    out.push_back('}');
    return out;
}

std::string timeline_json(const char* text, size_t size, int32_t ticks) {
    EnemyTimeline t;
    std::string out = "{";
    const bool ok = run_enemy_timeline(text, size, ticks, true, &t);
    append_key(&out, "ok");
    out.append(ok ? "true" : "false");
    if (ok) {
        append_field(&out, "asked", t.asked);
        append_field(&out, "ticks", t.ticks);
        append_field(&out, "enemies", t.enemies);
        append_key(&out, "boxes");
        append_ints(&out, t.boxes.data(), t.boxes.size());
        append_key(&out, "ball_at");
        out.push_back('[');
        // Written one by one through append_int, which takes 64-bit values, while append_ints
        // accepts only int32_t arrays.
        for (size_t i = 0; i < t.shot_at.size(); ++i) {
            if (i) out.push_back(',');
            append_int(&out, t.shot_at[i]);
        }
        out.push_back(']');
        append_key(&out, "balls");
        append_ints(&out, t.shots.data(), t.shots.size());
    }
    out.push_back('}');
    return out;
}

std::string sprites_json() {
    std::string out = "[";
    // The font takes position 0 and the loop starts at slot 1, so a name's position in the array
    // equals its slot number.
    append_string(&out, title_sprite_files[SPRITE_FONT]);
    for (int slot = 1; slot < STAGE_SPRITE_COUNT; ++slot) {
        out.push_back(',');
        append_string(&out, stage_sprite_files[slot]);
    }
    out.push_back(']');
    return out;
}
