// The fifteen shipped stages keep the rules every stage is built to: a map that fills the screen,
// closed by blocks, one start, one goal, at most one one-up, a limit the HUD can show, enemies
// drawn whole from their pictures, and movers that stay inside the map for as long as a stage
// can last.
#include "game/assets.h"
#include "game/stage.h"
#include "run/tick_clock.h"
#include "tests/support/stage_world.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The art of the moving block and the turret is a grid of 48-pixel cells, this many wide and high.
constexpr int IBLOCK_ART = 240;
constexpr int TURRET_ART = 144;
// Seconds a one-up adds to the limit.
constexpr int ONE_UP_SECONDS = 20;

std::string stage_text(int stage) {
    std::ifstream in(std::string(SKYFRAME_DATA_DIR) + "/stage/" + stage_file_name(stage));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tile values as the file writes them, before the loader turns the start into an empty tile.
std::vector<int> written_tiles(const std::string& text, int count) {
    std::vector<int> tiles;
    size_t at = text.find("csdt");
    if (at == std::string::npos) return tiles;
    const char* p = text.c_str() + at + 4;
    while ((int)tiles.size() < count) {
        while (*p && (std::isspace((unsigned char)*p) || *p == ','))
            ++p;
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p) break;
        tiles.push_back((int)value);
        p = end;
    }
    return tiles;
}

class ShippedStage : public StageScreen, public ::testing::WithParamInterface<int> {
  protected:
    int count(int tile) {
        const MapRecord* m = map();
        int n = 0;
        for (int32_t i = 0; i < m->width * m->height; ++i)
            n += m->tiles[i] == tile;
        return n;
    }
};

TEST_P(ShippedStage, FillsTheScreenClosedByBlocks) {
    const std::string text = stage_text(GetParam());
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(load(text));
    const MapRecord* m = map();
    ASSERT_GE(m->width, 14);
    ASSERT_GE(m->height, 10);
    for (int32_t c = 0; c < m->width; ++c) {
        EXPECT_EQ(m->tiles[c], TILE_BLOCK) << "top row, column " << c;
        EXPECT_EQ(m->tiles[(m->height - 1) * m->width + c], TILE_BLOCK)
            << "bottom row, column " << c;
    }
    for (int32_t r = 0; r < m->height; ++r) {
        EXPECT_EQ(m->tiles[r * m->width], TILE_BLOCK) << "left column, row " << r;
        EXPECT_EQ(m->tiles[r * m->width + m->width - 1], TILE_BLOCK) << "right column, row " << r;
    }
    EXPECT_GE(game()->time_limit, 1);
    EXPECT_LE(game()->time_limit + ONE_UP_SECONDS, 999); // three digits on the HUD
}

TEST_P(ShippedStage, OneStartOneGoalAtMostOneOneUp) {
    const std::string text = stage_text(GetParam());
    ASSERT_TRUE(load(text));
    const MapRecord* m = map();
    std::vector<int> written = written_tiles(text, m->width * m->height);
    ASSERT_EQ((int)written.size(), m->width * m->height);
    int starts = 0;
    for (int v : written)
        starts += v == TILE_START;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(count(TILE_GOAL), 1);
    EXPECT_LE(count(TILE_ONE_UP), 1);
    // The balloon starts on the start tile, which is open once loaded.
    int32_t c = (int32_t)player()->x / TILE_SIZE, r = (int32_t)player()->y / TILE_SIZE;
    EXPECT_EQ(written[(size_t)(r * m->width + c)], TILE_START);
    EXPECT_EQ(m->tiles[r * m->width + c], TILE_EMPTY);
}

TEST_P(ShippedStage, EnemiesAreDrawnWholeFromTheirPictures) {
    ASSERT_TRUE(load(stage_text(GetParam())));
    for (int i = 0; i < game()->enemy_count; ++i) {
        const EnemyRecord* e = enemy(i);
        SCOPED_TRACE("enemy " + std::to_string(i));
        EXPECT_TRUE(bursts(e) || is_platform(e));
        switch (e->sprite) {
        case SPRITE_IBLOCK:
        case SPRITE_TURRET: {
            const int art = e->sprite == SPRITE_IBLOCK ? IBLOCK_ART : TURRET_ART;
            EXPECT_TRUE(e->w > 0 && e->w % TILE_SIZE == 0 && e->w <= art) << "width " << e->w;
            EXPECT_TRUE(e->h > 0 && e->h % TILE_SIZE == 0 && e->h <= art) << "height " << e->h;
            break;
        }
        case SPRITE_NEEDLE:
        case SPRITE_BLOCK:
            EXPECT_EQ(e->w, TILE_SIZE);
            EXPECT_EQ(e->h, TILE_SIZE);
            break;
        default:
            ADD_FAILURE() << "sprite " << e->sprite << " is no enemy picture";
        }
        for (int s = 0; s < e->move_count; ++s) {
            if (e->moves[s].frames != JUMP_FRAMES) continue;
            EXPECT_TRUE(e->moves[s].dx >= 0 && e->moves[s].dx < e->move_count &&
                        e->moves[s].dx != s)
                << "jump at step " << s << " to " << e->moves[s].dx;
        }
    }
}

// Whether any block tile lies under the box (strictly inside: touching does not count).
bool box_meets_blocks(const MapRecord* m, const EnemyRecord* e) {
    for (int32_t r = e->y / TILE_SIZE; r <= (e->y + e->h - 1) / TILE_SIZE; ++r)
        for (int32_t c = e->x / TILE_SIZE; c <= (e->x + e->w - 1) / TILE_SIZE; ++c)
            if (m->tiles[r * m->width + c] == TILE_BLOCK) return true;
    return false;
}

// A script whose steps do not add up drifts a little on every round and in the end leaves the
// map or sinks into the stone; every enemy stays in open space inside the ring of blocks for the
// longest a stage can last.
TEST_P(ShippedStage, MoversStayInOpenSpace) {
    ASSERT_TRUE(load(stage_text(GetParam())));
    const MapRecord* m = map();
    const int32_t right = (m->width - 1) * TILE_SIZE, bottom = (m->height - 1) * TILE_SIZE;
    game()->phase = PHASE_PLAY;
    const int ticks = (game()->time_limit + ONE_UP_SECONDS) * TICKS_PER_SECOND;
    for (int t = 0; t < ticks; ++t) {
        run_ticks(1);
        for (int i = 0; i < game()->enemy_count; ++i) {
            const EnemyRecord* e = enemy(i);
            ASSERT_TRUE(e->x >= TILE_SIZE && e->y >= TILE_SIZE && e->x + e->w <= right &&
                        e->y + e->h <= bottom)
                << "enemy " << i << " at (" << e->x << ", " << e->y << ") on tick " << t + 1;
            ASSERT_FALSE(box_meets_blocks(m, e)) << "enemy " << i << " in the blocks at (" << e->x
                                                 << ", " << e->y << ") on tick " << t + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStage, ::testing::Range(1, MAX_STAGES + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return stage_name(info.param);
                         });

} // namespace
