// The player's tile contacts visit only the tiles near the balloon. They must decide exactly as
// a test of every tile of the map in row-major order would, whatever the balloon's state: here
// both run on the same random and adversarial states and every field they leave is compared.
#include "game/player_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Every tile of the map, row by row from the top, each row from the left.
void every_tile(GameRecord* game, PlayerRecord* p, const MapRecord* map, Prediction* at) {
    for (int32_t row = 0; row < map->height; ++row)
        for (int32_t column = 0; column < map->width; ++column)
            tile_contact(game, p, map, column, row, at);
}

struct Outcome {
    GameRecord game;
    PlayerRecord player;
    Prediction at;
};

// Floats compared by their bits, so a NaN left in place counts as the same.
bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult same(const Outcome& near, const Outcome& full) {
    const PlayerRecord &a = near.player, &b = full.player;
    if (near.game.outcome == full.game.outcome && a.shot_tick == b.shot_tick &&
        same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.vx, b.vx) &&
        same_bits(a.vy, b.vy) && same_bits(a.aim, b.aim) && near.at.px == full.at.px &&
        near.at.py == full.at.py)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "near scan: outcome " << near.game.outcome << " shot_tick " << a.shot_tick << " v ("
           << a.vx << ", " << a.vy << ") at (" << near.at.px << ", " << near.at.py
           << "); full scan: outcome " << full.game.outcome << " shot_tick " << b.shot_tick
           << " v (" << b.vx << ", " << b.vy << ") at (" << full.at.px << ", " << full.at.py << ")";
}

// Runs both scans from the same state.
void expect_same(const MapRecord& map, const PlayerRecord& start, int32_t outcome) {
    Outcome near{}, full{};
    near.game.outcome = full.game.outcome = outcome;
    near.player = full.player = start;
    near.at = full.at = predict(&start);
    tile_contacts(&near.game, &near.player, &map, &near.at);
    every_tile(&full.game, &full.player, &map, &full.at);
    EXPECT_TRUE(same(near, full)) << "balloon at (" << start.x << ", " << start.y << ") moving ("
                                  << start.vx << ", " << start.vy << ") on a " << map.width << "x"
                                  << map.height << " map";
}

struct Map {
    std::vector<int32_t> tiles;
    MapRecord record{};
};

// Mostly blocks and needles, so that contacts chain into each other.
void random_map(std::mt19937* random, Map* map) {
    std::uniform_int_distribution<int> side(1, 12), kind(0, 9);
    map->record.width = side(*random);
    map->record.height = side(*random);
    map->tiles.resize((size_t)map->record.width * map->record.height);
    for (int32_t& tile : map->tiles) {
        const int k = kind(*random);
        tile = k < 4 ? TILE_BLOCK : k < 7 ? TILE_NEEDLE : k == 7 ? TILE_GOAL : TILE_EMPTY;
    }
    map->record.tiles = map->tiles.data();
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A coordinate near a tile edge of the map or beyond it: on the contact and needle limits
// (34, 35, 44 pixels) and just off them, at the map's edges, far outside, or not finite.
float coordinate(std::mt19937* random, int32_t tiles) {
    static const float limits[] = {-44.4f, -44, -43.6f, -35, -34, -24, -4.4f, -4, -0.4f, 0,
                                   0.4f,   4,   4.4f,   24,  34,  35,  43.6f, 44, 44.4f};
    static const float extremes[] = {-1e12f, -2147483648.0f, -1e6f, 1e6f, 2147483520.0f, 1e12f,
                                     INF,    -INF,           NaN};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int32_t> tile(-3, tiles + 3);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    const int k = pick(*random);
    if (k == 0) return extremes[std::uniform_int_distribution<int>(0, 8)(*random)];
    const float base = (float)(tile(*random) * TILE_SIZE);
    const float limit = limits[std::uniform_int_distribution<int>(0, 18)(*random)];
    if (k <= 5) return base + limit;
    return base + limit + jitter(*random);
}

// Velocities as play gives them (recoil up to 10 pixels, the sinking step) and far beyond.
float velocity(std::mt19937* random) {
    static const float special[] = {0, 0.4f, -0.4f, 1e9f, -1e9f, 3e38f, -3e38f, INF, -INF, NaN};
    std::uniform_int_distribution<int> pick(0, 9);
    const int k = pick(*random);
    if (k < 2) return special[std::uniform_int_distribution<int>(0, 9)(*random)];
    if (k < 8) return std::uniform_real_distribution<float>(-10.4f, 10.4f)(*random);
    return std::uniform_real_distribution<float>(-200.0f, 200.0f)(*random);
}

TEST(PlayerTiles, TheNearScanDecidesAsTheFullScanOnRandomAndAdversarialStates) {
    std::mt19937 random(20261220);
    Map map;
    for (int round = 0; round < 4000; ++round) {
        random_map(&random, &map);
        for (int i = 0; i < 50; ++i) {
            PlayerRecord p{};
            p.x = coordinate(&random, map.record.width);
            p.y = coordinate(&random, map.record.height);
            p.vx = velocity(&random);
            p.vy = velocity(&random);
            p.shot_tick = 1000 + (uint32_t)i;
            p.aim = 7;
            expect_same(map.record, p, i % 3);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// States built by hand where a contact's new prediction reaches tiles the first one could not:
// a fall stopped at a floor whose stopped prediction meets a needle beside the start, and a
// fast flight whose first prediction is far from the balloon.
TEST(PlayerTiles, ContactsThatMoveThePredictionStillMeetEveryTileTheFullScanMeets) {
    // Columns 0 to 9, rows 0 to 5; blocks along row 5, a needle at (1, 1), blocks at column 9.
    Map map;
    map.record.width = 10;
    map.record.height = 6;
    map.tiles.assign(60, TILE_EMPTY);
    for (int32_t c = 0; c < 10; ++c)
        map.tiles[5 * 10 + c] = TILE_BLOCK;
    for (int32_t r = 0; r < 5; ++r)
        map.tiles[r * 10 + 9] = TILE_BLOCK;
    map.tiles[1 * 10 + 1] = TILE_NEEDLE;
    map.record.tiles = map.tiles.data();
    struct Case {
        float x, y, vx, vy;
    };
    const Case cases[] = {
        {48, 48 + 35, 0, 200},       // falls far into the floor; stopped, it is near the needle
        {48 + 35, 48, -200, 0},      // flies far left through the needle's reach
        {48 * 7, 48 * 3, 1e6f, 0},   // into the right wall at a million pixels a tick
        {48 * 8, 48 * 4 - 3, 9, 9},  // into the corner of floor and wall
        {48, 48 * 4, 0, 0.4f},       // resting on the floor
        {48, 48 * 4 + 0.5f, 0, 0.4f} // sunk half a pixel into it
    };
    for (const Case& c : cases) {
        PlayerRecord p{};
        p.x = c.x;
        p.y = c.y;
        p.vx = c.vx;
        p.vy = c.vy;
        expect_same(map.record, p, 0);
    }
}

TEST(PlayerTiles, AnEmptyMapIsNoContact) {
    MapRecord map{};
    PlayerRecord p{};
    p.vy = 0.4f;
    expect_same(map, p, 0);
}

} // namespace
