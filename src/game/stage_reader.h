// Turns the text of a stage file into a StageFile: the time limit, the tile array, the enemy
// count and the enemies' records with their scripts. Nothing of the game changes here; the
// loader puts a StageFile into the records only once the whole text has been accepted.
#pragma once

#include "game/task_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Limits of what a stage may ask for; a file that goes beyond one is rejected as a whole.
constexpr int64_t STAGE_MAX_TILES = 1000000;          // width x height, and each side alone
constexpr int64_t STAGE_MAX_ENEMIES = 1000000;        // the count of an "enec" block
constexpr int64_t STAGE_MAX_SCRIPT_ENTRIES = 1000000; // movement and firing entries of all enemies

struct StageFile {
    int32_t time_limit;
    int32_t width, height; // the size of tiles; the caller sets the size in force beforehand
    int32_t* tiles;        // width x height values; null only when that is 0
    bool has_enemy_list;
    int32_t enemy_count;
    // Records of enemies 0, 1, ... as far as the file has "enem" blocks for them; their
    // script tables belong to the StageFile until the loader hands them to the enemy tasks.
    std::vector<EnemyRecord> enemies;
    // Why parse_stage refused the text ("more than 1,000,000 tiles"); null when it did not.
    const char* rejection;
};

// Where the reader met each part of the text, for tools that point an author at a line.
enum StageMarkKind : int32_t {
    STAGE_MARK_STAT,              // a "stat" block; count: numbers read
    STAGE_MARK_TILES,             // a "csdt" block
    STAGE_MARK_TILE,              // tile value index; offset: its last character
    STAGE_MARK_TILES_SHORT,       // the tile block stopped at tile index: the rest stay empty
    STAGE_MARK_ENEMY_COUNT,       // the "enec" that sets the list; count: numbers read
    STAGE_MARK_ENEMY_COUNT_AGAIN, // a later "enec", read and ignored
    STAGE_MARK_ENEMY,             // "enem" filling list entry index; count: numbers read
    STAGE_MARK_ENEMY_UNLISTED,    // "enem" before the "enec" or beyond its count, stored nowhere
    STAGE_MARK_MOVE,              // movement entry index of the last STAGE_MARK_ENEMY
    STAGE_MARK_SHOT,              // firing entry index of the last STAGE_MARK_ENEMY
    STAGE_MARK_WORD,              // a word that is no keyword, skipped
    STAGE_MARK_EXIT,              // "exit": nothing after it is read
    STAGE_MARK_REJECTED,          // the block at which the file went beyond a limit
};

struct StageMark {
    StageMarkKind kind;
    int32_t index;
    int32_t count; // integers converted, where the kind says so
    size_t offset; // in the text: where the keyword or word begins
};

// Reads the text into file, whose time_limit, width and height hold the values in force before
// the file (a file without "stat" keeps them). False when the file asks for more than the
// limits allow or memory runs out; file then holds nothing to free. With marks, every part
// read is also noted there in reading order.
bool parse_stage(const char* text, size_t size, StageFile* file,
                 std::vector<StageMark>* marks = nullptr);

// Frees the tiles and every script table still held by the file.
void free_stage_file(StageFile* file);
