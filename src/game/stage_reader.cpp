// The stage file reader.
//
// A stage file is a sequence of blocks, each opened by a keyword word: "stat" time,width,height;
// "csdt" and width x height tile values, each followed by a comma; "enec" count, (with its
// comma); "enem" sprite,x,y,w,h,moves,shots,harmful followed by that many movement entries and
// then that many firing entries, each a word and three integers a,b,c; "exit" ends the file.
// Any other word where a keyword is expected is skipped, one word at a time. Words and numbers
// follow the C library's "%s", "%d" and literal-comma rules exactly (see stage_scanner.h); a
// word of any length is read whole and simply matches no keyword.
//
// What a file may not do, and what the reader makes of it, so that the tile array always holds
// width x height values and the enemy list enemy_count entries:
// - Negative sizes and counts are taken as 0.
// - A size of over 1,000,000 tiles (or a side that long, even with the other side 0), a count
//   of over 1,000,000 enemies, or more than 1,000,000 script entries over all enemies: the
//   whole stage is rejected, as if it could not be opened.
// - A "stat" applies its size to the tile blocks after it; a size that no tile block follows is
//   ignored once the file has a tile array (its time limit still counts). A file that never
//   reaches a tile block gets an array of empty tiles of the size in force.
// - Only the first "enec" counts; later ones are read and ignored.
// - An "enem" before the "enec", or beyond its count, is read whole (its numbers and entries)
//   and stored nowhere; the enemies after the "enec" fill the list from its first entry.
// - Numbers the file does not supply (unreadable, or the file ended) are 0, and so is the count
//   of an "enec" whose number cannot be read. An entry whose word is neither of its table's
//   two words has kind STEP_MOVE (a move) or STEP_NOTHING (a firing entry that does nothing).
// - Jump targets and sprite numbers are kept as written; the enemies check them when they use
//   them (a jump outside the table goes to step 0, a sprite outside the table draws nothing).
// - Integers beyond the int range saturate at its ends.
#include "game/stage_reader.h"

#include "game/stage_scanner.h"

#include <cstdlib>

namespace {

struct Reader {
    StageScanner scanner;
    StageFile* file;
    int32_t next_width, next_height; // the size the next tile block reads
    bool has_tiles;
    int64_t script_entries;
    const char* text;
    std::vector<StageMark>* marks; // null when nobody asked
};

const char* const OUT_OF_MEMORY = "out of memory";

bool refuse(Reader* r, const char* why) {
    r->file->rejection = why;
    return false;
}

void mark(Reader* r, StageMarkKind kind, int32_t index, int32_t count, const char* at) {
    if (r->marks) r->marks->push_back(StageMark{kind, index, count, (size_t)(at - r->text)});
}

int32_t not_negative(int32_t value) {
    return value < 0 ? 0 : value;
}

void read_stat(Reader* r, const char* at) {
    int32_t values[3] = {r->file->time_limit, r->next_width, r->next_height};
    mark(r, STAGE_MARK_STAT, 0, scan_ints(&r->scanner, values, 3, false), at);
    r->file->time_limit = values[0];
    r->next_width = not_negative(values[1]);
    r->next_height = not_negative(values[2]);
}

// A fresh tile array of the size in force, all empty, in place of any earlier one.
bool replace_tiles(Reader* r) {
    int64_t count = (int64_t)r->next_width * r->next_height;
    // A side of the limit's length is checked too: an empty map may not be 2^31 tiles wide.
    if (r->next_width > STAGE_MAX_TILES || r->next_height > STAGE_MAX_TILES ||
        count > STAGE_MAX_TILES)
        return refuse(r, "more than 1,000,000 tiles");
    int32_t* tiles = nullptr;
    if (count > 0) {
        tiles = (int32_t*)std::calloc((size_t)count, sizeof(int32_t));
        if (!tiles) return refuse(r, OUT_OF_MEMORY);
    }
    std::free(r->file->tiles);
    r->file->tiles = tiles;
    r->file->width = r->next_width;
    r->file->height = r->next_height;
    r->has_tiles = true;
    return true;
}

bool read_tiles(Reader* r) {
    if (!replace_tiles(r)) return false;
    int64_t count = (int64_t)r->file->width * r->file->height;
    for (int64_t i = 0; i < count; ++i) {
        // A value that consumed nothing leaves the text as it was, so every later one would read
        // nothing either: the rest of the tiles stay empty.
        const char* before = r->scanner.at;
        scan_ints(&r->scanner, &r->file->tiles[i], 1, true);
        if (r->scanner.at == before) {
            mark(r, STAGE_MARK_TILES_SHORT, (int32_t)i, 0, before);
            break;
        }
        mark(r, STAGE_MARK_TILE, (int32_t)i, 1, r->scanner.at - 1);
    }
    return true;
}

bool read_enemy_count(Reader* r, const char* at) {
    int32_t count = 0;
    int read = scan_ints(&r->scanner, &count, 1, true);
    if (r->file->has_enemy_list) {
        mark(r, STAGE_MARK_ENEMY_COUNT_AGAIN, 0, read, at);
        return true;
    }
    mark(r, STAGE_MARK_ENEMY_COUNT, 0, read, at);
    count = not_negative(count);
    if (count > STAGE_MAX_ENEMIES) return refuse(r, "more than 1,000,000 enemies");
    r->file->has_enemy_list = true;
    r->file->enemy_count = count;
    return true;
}

// The words of a script table and the kinds they give: its own word, "REPE", any other.
struct ScriptWords {
    const char* first;
    int32_t first_kind;
    int32_t other_kind;
};

const ScriptWords MOVE_WORDS = {"MOVE", STEP_MOVE, STEP_MOVE};
const ScriptWords SHOT_WORDS = {"SHOT", STEP_SHOT, STEP_NOTHING};

// One script entry: a word, then "%d,%d,%d"; a missing word gives the table's other kind.
// Returns how many integers were read; *at is where the entry's word begins.
int read_entry(StageScanner* s, const ScriptWords& words, int32_t entry[4], const char** at) {
    entry[0] = words.other_kind;
    entry[1] = entry[2] = entry[3] = 0;
    const char* word;
    size_t length;
    *at = s->at;
    if (scan_word(s, &word, &length)) {
        *at = word;
        if (word_is(word, length, words.first))
            entry[0] = words.first_kind;
        else if (word_is(word, length, "REPE"))
            entry[0] = STEP_REPE;
    }
    return scan_ints(s, entry + 1, 3, false);
}

// One script table of count entries (MoveStep or ShotStep: a kind and three numbers), in a
// fresh block; none for a count of 0.
template <class Step>
bool read_script(Reader* r, int32_t count, const ScriptWords& words, StageMarkKind kind,
                 Step** table) {
    if (count == 0) return true;
    *table = (Step*)std::calloc((size_t)count, sizeof(Step));
    if (!*table) return false;
    int32_t entry[4];
    const char* at;
    for (int32_t i = 0; i < count; ++i) {
        int read = read_entry(&r->scanner, words, entry, &at);
        mark(r, kind, i, read, at);
        (*table)[i] = Step{entry[0], entry[1], entry[2], entry[3]};
    }
    return true;
}

// The entries of an enemy that is stored nowhere. Once the text has run out every further
// entry would read nothing, so the count (which may be huge) need not be walked to its end.
void skip_entries(StageScanner* s, int64_t count) {
    int32_t entry[4];
    const char* at;
    for (int64_t i = 0; i < count && s->at < s->end; ++i)
        read_entry(s, MOVE_WORDS, entry, &at);
}

bool read_enemy(Reader* r, const char* at) {
    int32_t v[8] = {};
    int read = scan_ints(&r->scanner, v, 8, false);
    int32_t move_count = not_negative(v[5]);
    int32_t shot_count = not_negative(v[6]);
    StageFile* f = r->file;
    if (!f->has_enemy_list || (int64_t)f->enemies.size() >= f->enemy_count) {
        mark(r, STAGE_MARK_ENEMY_UNLISTED, 0, read, at);
        skip_entries(&r->scanner, (int64_t)move_count + shot_count);
        return true;
    }
    mark(r, STAGE_MARK_ENEMY, (int32_t)f->enemies.size(), read, at);
    r->script_entries += (int64_t)move_count + shot_count;
    if (r->script_entries > STAGE_MAX_SCRIPT_ENTRIES)
        return refuse(r, "more than 1,000,000 script entries");

    EnemyRecord enemy{};
    enemy.sprite = v[0];
    enemy.x = v[1];
    enemy.y = v[2];
    enemy.w = v[3];
    enemy.h = v[4];
    enemy.move_count = move_count;
    enemy.shot_count = shot_count;
    enemy.harmful = v[7];
    // Listed before its tables are filled, so that they are freed with the file on any failure.
    f->enemies.push_back(enemy);
    EnemyRecord* e = &f->enemies.back();
    if (read_script(r, move_count, MOVE_WORDS, STAGE_MARK_MOVE, &e->moves) &&
        read_script(r, shot_count, SHOT_WORDS, STAGE_MARK_SHOT, &e->shots))
        return true;
    return refuse(r, OUT_OF_MEMORY);
}

bool read_blocks(Reader* r) {
    const char* word;
    size_t length;
    while (scan_word(&r->scanner, &word, &length)) {
        bool ok = true;
        if (word_is(word, length, "stat")) {
            read_stat(r, word);
        } else if (word_is(word, length, "csdt")) {
            mark(r, STAGE_MARK_TILES, 0, 0, word);
            ok = read_tiles(r);
        } else if (word_is(word, length, "enec")) {
            ok = read_enemy_count(r, word);
        } else if (word_is(word, length, "enem")) {
            ok = read_enemy(r, word);
        } else if (word_is(word, length, "exit")) {
            mark(r, STAGE_MARK_EXIT, 0, 0, word);
            break;
        } else {
            mark(r, STAGE_MARK_WORD, 0, 0, word);
        }
        if (!ok) {
            mark(r, STAGE_MARK_REJECTED, 0, 0, word);
            return false;
        }
    }
    if (r->has_tiles || replace_tiles(r)) return true;
    mark(r, STAGE_MARK_REJECTED, 0, 0, r->scanner.at);
    return false;
}

} // namespace

bool parse_stage(const char* text, size_t size, StageFile* file, std::vector<StageMark>* marks) {
    Reader r{};
    r.scanner = StageScanner{text, text + size};
    r.file = file;
    r.text = text;
    r.marks = marks;
    r.next_width = not_negative(file->width);
    r.next_height = not_negative(file->height);
    file->tiles = nullptr;
    file->has_enemy_list = false;
    file->enemy_count = 0;
    file->enemies.clear();
    file->rejection = nullptr;
    if (read_blocks(&r)) return true;
    free_stage_file(file);
    return false;
}

void free_stage_file(StageFile* file) {
    std::free(file->tiles);
    file->tiles = nullptr;
    for (EnemyRecord& e : file->enemies) {
        std::free(e.moves);
        std::free(e.shots);
        e.moves = nullptr;
        e.shots = nullptr;
    }
    file->enemies.clear();
}
