#include "distance_map.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

namespace {

constexpr int32_t BOX = TILE_SIZE;
// The balloon square meets blocks 4 pixels inside the frame; 2 more pixels of slack let a
// balloon resting a fraction of a pixel into a floor count as standing in the open.
constexpr int32_t BLOCK_INSET = 6;
// A needle bursts the balloon within 34 pixels, corner to corner; two pixels of margin.
constexpr int64_t NEEDLE_REACH_SQUARED = 36 * 36;

// In 64 bits: an enemy's right and bottom edges are sums of values from the stage file.
struct Box {
    int64_t left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

bool overlaps(Box a, Box b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What a step into a cell costs, per pixel: 0 where the balloon's box with its top-left corner at
// (x, y) cannot stand, more where it would stand inside a resting enemy that a shot must clear
// (or that must be flown around) first.
constexpr uint8_t CLOSED = 0, OPEN = 1, BEHIND_ENEMY = 4;

uint8_t cost_at(const MapRecord* map, const std::vector<Box>& enemies, int32_t x, int32_t y) {
    Box square = {x + BLOCK_INSET, y + BLOCK_INSET, x + BOX - BLOCK_INSET, y + BOX - BLOCK_INSET};
    int32_t c0 = std::max(0, (x - BOX) / BOX), c1 = std::min(map->width - 1, (x + BOX) / BOX + 1);
    int32_t r0 = std::max(0, (y - BOX) / BOX), r1 = std::min(map->height - 1, (y + BOX) / BOX + 1);
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            int32_t tile = map->tiles[r * map->width + c];
            if (tile == TILE_BLOCK &&
                overlaps(square, {c * BOX, r * BOX, c * BOX + BOX, r * BOX + BOX}))
                return CLOSED;
            if (tile == TILE_NEEDLE) {
                int64_t dx = x - c * BOX, dy = y - r * BOX;
                if (dx * dx + dy * dy <= NEEDLE_REACH_SQUARED) return CLOSED;
            }
        }
    }
    Box frame = {x, y, x + BOX, y + BOX};
    for (const Box& b : enemies)
        if (overlaps(frame, b)) return BEHIND_ENEMY;
    return OPEN;
}

// An enemy that stands in the map's way for as long as it is there.
bool resting(const EnemyRecord* e) {
    return e->move_count == 0 && (e->harmful == 0 || e->harmful == 1);
}

bool shot_down(const Task* t) {
    return record_of<EnemyRecord>(const_cast<Task*>(t))->defeated || t->update == idle;
}

// The enemies that stand still and have not been shot down: obstacles for the whole attempt.
std::vector<Box> enemies_in_the_way(const GameRecord* game) {
    std::vector<Box> in_the_way;
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        const Task* t = game->enemies[i];
        if (!t || shot_down(t)) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(const_cast<Task*>(t));
        if (resting(e))
            in_the_way.push_back({e->x, e->y, (int64_t)e->x + e->w, (int64_t)e->y + e->h});
    }
    return in_the_way;
}

using Item = std::pair<float, int32_t>;
using Queue = std::priority_queue<Item, std::vector<Item>, std::greater<Item>>;

// The start of the walk: every box that takes the goal (its centre strictly inside the box).
void seed_goal_cells(const MapRecord* map, const std::vector<uint8_t>& cost, DistanceMap* d,
                     Queue* queue) {
    for (int32_t cy = 0; cy < d->rows; ++cy) {
        for (int32_t cx = 0; cx < d->columns; ++cx) {
            int32_t x = cx * DISTANCE_CELL, y = cy * DISTANCE_CELL;
            size_t i = (size_t)cy * d->columns + cx;
            if (cost[i] != CLOSED && x < map->goal_x && map->goal_x < x + BOX && y < map->goal_y &&
                map->goal_y < y + BOX) {
                d->pixels[i] = 0.0f;
                queue->push({0.0f, (int32_t)i});
            }
        }
    }
}

// Dijkstra from the goal's cells, moving to the eight neighbouring cells.
void walk_from_goal(const std::vector<uint8_t>& cost, DistanceMap* d, Queue* queue) {
    const float straight = (float)DISTANCE_CELL, diagonal = (float)(DISTANCE_CELL * std::sqrt(2.0));
    while (!queue->empty()) {
        auto [dist, i] = queue->top();
        queue->pop();
        if (dist > d->pixels[(size_t)i]) continue;
        int32_t cx = i % d->columns, cy = i / d->columns;
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                int32_t nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= d->columns || ny >= d->rows)
                    continue;
                size_t n = (size_t)ny * d->columns + nx;
                if (cost[n] == CLOSED) continue;
                // A diagonal step must not cut the corner of an obstacle.
                if (dx != 0 && dy != 0 &&
                    (cost[(size_t)cy * d->columns + nx] == CLOSED ||
                     cost[(size_t)ny * d->columns + cx] == CLOSED))
                    continue;
                float next = dist + cost[n] * (dx != 0 && dy != 0 ? diagonal : straight);
                if (next < d->pixels[n]) {
                    d->pixels[n] = next;
                    queue->push({next, (int32_t)n});
                }
            }
        }
    }
}

} // namespace

uint64_t cleared_enemies(const GameRecord* game) {
    uint64_t bits = 0;
    for (int32_t i = 0; i < game->enemy_count && i < 64; ++i) {
        const Task* t = game->enemies[i];
        if (t && resting(record_of<EnemyRecord>(const_cast<Task*>(t))) && shot_down(t))
            bits |= 1ull << i;
    }
    return bits;
}

namespace {

DistanceMap build_map(const MapRecord* map, const std::vector<Box>& in_the_way) {
    DistanceMap d;
    d.columns = map->width * BOX / DISTANCE_CELL;
    d.rows = map->height * BOX / DISTANCE_CELL;
    d.pixels.assign((size_t)d.columns * d.rows, UNREACHABLE);

    std::vector<uint8_t> cost((size_t)d.columns * d.rows);
    for (int32_t cy = 0; cy < d.rows; ++cy)
        for (int32_t cx = 0; cx < d.columns; ++cx)
            cost[(size_t)cy * d.columns + cx] =
                cost_at(map, in_the_way, cx * DISTANCE_CELL, cy * DISTANCE_CELL);

    Queue queue;
    seed_goal_cells(map, cost, &d, &queue);
    walk_from_goal(cost, &d, &queue);
    return d;
}

// A map is made from the tiles, the goal and the enemies in the way, and from nothing else.
struct Made {
    int32_t width, height, goal_x, goal_y;
    std::vector<int32_t> tiles;
    std::vector<Box> in_the_way;
    std::shared_ptr<const DistanceMap> map;
};

bool made_from(const Made& m, const MapRecord* map, const std::vector<Box>& in_the_way) {
    return m.width == map->width && m.height == map->height && m.goal_x == map->goal_x &&
           m.goal_y == map->goal_y && m.in_the_way == in_the_way &&
           std::equal(m.tiles.begin(), m.tiles.end(), map->tiles);
}

// A stage's play meets few sets of enemies in the way; the oldest map goes beyond these.
constexpr size_t MAPS_KEPT = 32;
std::deque<Made> g_made;

} // namespace

std::shared_ptr<const DistanceMap> distance_map_for(const MapRecord* map, const GameRecord* game) {
    std::vector<Box> in_the_way = enemies_in_the_way(game);
    // The newest first: the next search most often wants the map the last one made.
    for (auto m = g_made.rbegin(); m != g_made.rend(); ++m)
        if (made_from(*m, map, in_the_way)) return m->map;
    auto made = std::make_shared<const DistanceMap>(build_map(map, in_the_way));
    if (g_made.size() == MAPS_KEPT) g_made.pop_front();
    const int32_t* tiles = map->tiles;
    g_made.push_back({map->width, map->height, map->goal_x, map->goal_y,
                      std::vector<int32_t>(tiles, tiles + (ptrdiff_t)map->width * map->height),
                      std::move(in_the_way), made});
    return made;
}

float distance_to_goal(const DistanceMap& d, float x, float y) {
    int32_t cx = (int32_t)std::floor((double)x / DISTANCE_CELL + 0.5);
    int32_t cy = (int32_t)std::floor((double)y / DISTANCE_CELL + 0.5);
    float best = UNREACHABLE;
    for (int32_t r = 0; r <= 2 && best == UNREACHABLE; ++r) {
        for (int32_t ny = cy - r; ny <= cy + r; ++ny) {
            for (int32_t nx = cx - r; nx <= cx + r; ++nx) {
                if (nx < 0 || ny < 0 || nx >= d.columns || ny >= d.rows) continue;
                float v = d.pixels[(size_t)ny * d.columns + nx];
                if (v < UNREACHABLE) best = std::min(best, v + (float)(r * DISTANCE_CELL));
            }
        }
    }
    return best;
}
