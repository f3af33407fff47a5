#include "game/stage.h"

#include "game/enemy.h"
#include "game/phase_wait.h"
#include "game/stage_reader.h"
#include "game/task_records.h"
#include "platform/data_file.h"
#include "platform/whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

StageReadWatcher g_read_watcher;

// One enemy task per entry of the list, in list order; records from the file go to the enemies
// it has blocks for. When the pool is full the entry stays null (the pool cannot gain a free
// slot while the stage loads, so no later creation is tried).
void create_enemies(Task* root, StageFile* file, Task** list) {
    GameRecord* game = root_game(root);
    game->enemy_count = file->enemy_count;
    game->enemies = list;
    for (int32_t i = 0; i < file->enemy_count; ++i) {
        Task* task = task_create(phase_wait, free_enemy_scripts, PRIORITY_ENEMY);
        if (!task) break;
        task->owner = root;
        game->enemies[i] = task;
        if ((size_t)i < file->enemies.size()) {
            *record_of<EnemyRecord>(task) = file->enemies[i];
            file->enemies[i].moves = nullptr;
            file->enemies[i].shots = nullptr;
        }
    }
}

// The start tile becomes empty and places the player on it; the last one-up and goal tiles in
// reading order give their positions.
void place_from_tiles(MapRecord* map, PlayerRecord* player) {
    int64_t count = (int64_t)map->width * map->height;
    for (int64_t i = 0; i < count; ++i) {
        int32_t column = (int32_t)(i % map->width);
        int32_t row = (int32_t)(i / map->width);
        switch (map->tiles[i]) {
        case TILE_START:
            map->tiles[i] = TILE_EMPTY;
            player->x = (float)(column * TILE_SIZE);
            player->y = (float)(row * TILE_SIZE);
            break;
        case TILE_ONE_UP:
            map->one_up_x = column * TILE_SIZE;
            map->one_up_y = row * TILE_SIZE;
            break;
        case TILE_GOAL:
            map->goal_x = column * TILE_SIZE + TILE_SIZE / 2;
            map->goal_y = row * TILE_SIZE + TILE_SIZE / 2;
            break;
        }
    }
}

} // namespace

void release_enemy_list(GameRecord* game) {
    std::free(game->enemies);
    game->enemies = nullptr;
    game->enemy_count = 0;
}

bool load_stage_text(Task* root, const char* text, size_t size, const char** rejection) {
    GameRecord* game = root_game(root);
    MapRecord* map = record_of<MapRecord>(game->map_task);
    PlayerRecord* player = record_of<PlayerRecord>(game->player_task);

    StageFile file{};
    file.time_limit = game->time_limit;
    file.width = map->width;
    file.height = map->height;
    if (!parse_stage(text, size, &file)) {
        if (rejection) *rejection = file.rejection;
        return false;
    }
    Task** list = nullptr;
    if (file.enemy_count > 0) {
        list = (Task**)std::calloc((size_t)file.enemy_count, sizeof(Task*));
        if (!list) {
            free_stage_file(&file);
            if (rejection) *rejection = "out of memory";
            return false;
        }
    }

    // The previous stage's list names tasks that died with its attempt: it goes even when this
    // file has no "enec" of its own.
    release_enemy_list(game);
    create_enemies(root, &file, list);
    game->time_limit = file.time_limit;
    std::free(map->tiles);
    map->tiles = file.tiles;
    map->width = file.width;
    map->height = file.height;
    file.tiles = nullptr;
    free_stage_file(&file); // the records of enemies that got no task
    place_from_tiles(map, player);
    return true;
}

StageReadWatcher watch_stage_reads(StageReadWatcher watcher) {
    const StageReadWatcher before = g_read_watcher;
    g_read_watcher = watcher;
    return before;
}

bool load_stage(Task* root, int stage) {
    const std::string path = "stage\\" + stage_file_name(stage);
    std::string text, why;
    // A file that cannot be read counts as missing.
    if (read_whole_file(native_data_path(path.c_str()).c_str(), &text, &why, MAX_STAGE_BYTES) !=
        WHOLE_FILE_OK) {
        report_load_failure(path.c_str(), why);
        return false;
    }
    const char* rejection = nullptr;
    if (load_stage_text(root, text.data(), text.size(), &rejection)) {
        if (g_read_watcher) g_read_watcher(stage, text);
        return true;
    }
    report_load_failure(path.c_str(), rejection ? rejection : "refused");
    return false;
}
