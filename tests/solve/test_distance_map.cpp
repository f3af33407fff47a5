// The solver's distance maps are made once and kept: a map asked for again must be the one made
// for the same tiles, goal and enemies in the way, never one made for others.
#include "distance_map.h"

#include "game/enemy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An open room 8 tiles wide and 3 high with the goal in its right-hand column.
struct Room {
    std::vector<int32_t> tiles = std::vector<int32_t>(8 * 3, TILE_EMPTY);
    MapRecord map{};
    GameRecord game{};
    Room() {
        map.tiles = tiles.data();
        map.width = 8;
        map.height = 3;
        map.goal_x = 7 * TILE_SIZE + TILE_SIZE / 2;
        map.goal_y = TILE_SIZE + TILE_SIZE / 2;
    }
    float from_left() { return distance_to_goal(*distance_map_for(&map, &game), 0.0f, 48.0f); }
};

TEST(SolveDistanceMap, KeptForTheSameRoomAndMadeAnewForAnother) {
    Room room;
    const float open = room.from_left();
    EXPECT_LT(open, UNREACHABLE);
    EXPECT_EQ(distance_map_for(&room.map, &room.game), distance_map_for(&room.map, &room.game));

    // The same tiles in the same place, changed: a wall of blocks across the middle and bottom
    // rows makes the way longer.
    room.tiles[4 + 8] = room.tiles[4 + 16] = TILE_BLOCK;
    EXPECT_GT(room.from_left(), open);

    // The goal moved to the left-hand side of the wall.
    room.map.goal_x = 2 * TILE_SIZE + TILE_SIZE / 2;
    EXPECT_LT(room.from_left(), open);

    // And back as it was first: the first map again.
    room.tiles[4 + 8] = room.tiles[4 + 16] = TILE_EMPTY;
    room.map.goal_x = 7 * TILE_SIZE + TILE_SIZE / 2;
    EXPECT_EQ(room.from_left(), open);
}

TEST(SolveDistanceMap, MadeAnewOnceAnEnemyInTheWayIsShot) {
    Room room;
    // A wall across the room but for a door in the middle row, and a platform resting in it.
    room.tiles[4] = room.tiles[4 + 16] = TILE_BLOCK;
    const float open_door = room.from_left();
    Task task{};
    task.update = enemy_run;
    EnemyRecord* platform = record_of<EnemyRecord>(&task);
    *platform = EnemyRecord{};
    platform->x = 4 * TILE_SIZE;
    platform->y = TILE_SIZE;
    platform->w = platform->h = TILE_SIZE;
    Task* enemies[] = {&task};
    room.game.enemies = enemies;
    room.game.enemy_count = 1;
    const float shut_door = room.from_left();
    EXPECT_GT(shut_door, open_door);
    platform->defeated = 1;
    EXPECT_EQ(room.from_left(), open_door);
    platform->defeated = 0;
    EXPECT_EQ(room.from_left(), shut_door);
}

} // namespace
