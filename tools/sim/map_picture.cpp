/*
 * Paints the whole map and its live objects into one off-screen surface of palette indexes, one
 * pixel per map unit, and saves it as a PNG. Tiles go down first, then enemies, the player and the
 * rings, so what comes later covers what came before. Positions stay in 64 bits until draw and
 * fill have clipped them, so callers may pass places partly or wholly outside the picture.
 */
#include "map_picture.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/live_tasks.h"
#include "game/task_records.h"
#include "media/png_writer.h"
#include "media/surface.h"
#include "platform/file_replace.h"
#include "platform/numeric.h"

namespace {

// Palette entries the art keeps fixed: 0 black, 255 white.
constexpr uint32_t BLACK = 0, WHITE = 255;
// At one byte per pixel this allows 268,435,456 pixels.
constexpr int64_t MAX_PICTURE_BYTES = 256ll << 20;

// Draws the w x h rectangle at the slot's top-left corner at (x, y) with the colour key,
// clipped to the sprite and to the picture.
void draw(PlatformSurface* picture, int slot, int64_t x, int64_t y, int32_t w, int32_t h) {
    // Tiles without a sprite come in as slot -1 and end here.
    if (slot < 0 || slot >= SPRITE_SLOTS) return;
    const PlatformSurface* sprite = g_sprites[slot].surface;
    if (!sprite || w <= 0 || h <= 0) return;
    int64_t left = 0, top = 0;
    int64_t right = w < sprite->width ? w : sprite->width;
    int64_t bottom = h < sprite->height ? h : sprite->height;
    // What hangs over the left edge is cut from the sprite instead: x = -10 with a width of 48
    // gives left = 10 and x = 0, so 38 columns are drawn. At x = -60, left passes right and
    // nothing is.
    if (x < 0) left = -x, x = 0;
    if (y < 0) top = -y, y = 0;
    // A picture 480 wide with x = 460 leaves 20 columns; an x beyond the edge makes right fall
    // below left, which the test below catches.
    if (x + (right - left) > picture->width) right = left + (picture->width - x);
    if (y + (bottom - top) > picture->height) bottom = top + (picture->height - y);
    if (left >= right || top >= bottom) return;
    surface_blit_fast(picture, (int32_t)x, (int32_t)y, sprite, (int32_t)left, (int32_t)top,
                      (int32_t)right, (int32_t)bottom, true);
}

void fill(PlatformSurface* picture, int64_t left, int64_t top, int64_t right, int64_t bottom,
          uint32_t colour) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > picture->width) right = picture->width;
    if (bottom > picture->height) bottom = picture->height;
    if (left >= right || top >= bottom) return;
    surface_fill(picture, {(int32_t)left, (int32_t)top, (int32_t)right, (int32_t)bottom}, colour);
}

// A white ring with black edges just inside the 48x48 box at (x, y).
void ring(PlatformSurface* picture, int64_t x, int64_t y) {
    // Four nested outlines, each one pixel thick: insets 0 and 3 are black, 1 and 2 white, so the
    // ring shows on dark and light art alike.
    for (int inset = 0; inset < 4; ++inset) {
        uint32_t colour = inset == 0 || inset == 3 ? BLACK : WHITE;
        int64_t l = x + inset, t = y + inset, r = x + TILE_SIZE - inset, b = y + TILE_SIZE - inset;
        fill(picture, l, t, r, t + 1, colour);
        fill(picture, l, b - 1, r, b, colour);
        fill(picture, l, t, l + 1, b, colour);
        fill(picture, r - 1, t, r, b, colour);
    }
}

int32_t tile_at(const MapRecord* map, int64_t x, int64_t y) {
    // Division rounds towards zero, so without this test -1 would count as column 0.
    if (x < 0 || y < 0) return TILE_EMPTY;
    int64_t column = x / TILE_SIZE, row = y / TILE_SIZE;
    if (column >= map->width || row >= map->height) return TILE_EMPTY;
    return map->tiles[row * map->width + column];
}

void draw_tiles(PlatformSurface* picture, const MapRecord* map) {
    constexpr int BACK = 40;
    // The last column and row of the backdrop may run past the picture; draw clips them.
    for (int64_t y = 0; y < picture->height; y += BACK)
        for (int64_t x = 0; x < picture->width; x += BACK)
            draw(picture, SPRITE_BACK, x, y, BACK, BACK);
    for (int64_t row = 0; row < map->height; ++row)
        for (int64_t column = 0; column < map->width; ++column) {
            int64_t x = column * TILE_SIZE, y = row * TILE_SIZE;
            int32_t value = map->tiles[row * map->width + column];
            int slot = value == TILE_BLOCK    ? SPRITE_BLOCK
                       : value == TILE_NEEDLE ? SPRITE_NEEDLE
                       : value == TILE_GOAL   ? SPRITE_GOAL
                       : value == TILE_ONE_UP ? SPRITE_ONE_UP
                                              : -1;
            draw(picture, slot, x, y, TILE_SIZE, TILE_SIZE);
        }
}

} // namespace

bool save_map_picture(const char* path, Task* root, std::string* error) {
    const GameRecord* game = root_game(root);
    Task* map_task = live_task(game->map_task, PRIORITY_MAP);
    const MapRecord* map = map_task ? record_of<MapRecord>(map_task) : nullptr;
    if (!map || !map->tiles || map->width <= 0 || map->height <= 0) {
        *error = "the stage has no map to draw";
        return false;
    }
    int64_t width = (int64_t)map->width * TILE_SIZE, height = (int64_t)map->height * TILE_SIZE;
    // The sides are tested before they are multiplied, which keeps the product within 64 bits. A
    // map of 1000 x 100 tiles makes 48000 x 4800 = 230,400,000 bytes and passes.
    if (width > INT32_MAX || height > INT32_MAX || width * height > MAX_PICTURE_BYTES) {
        *error = "the map is too large for a picture";
        return false;
    }
    PlatformSurface* picture = surface_create((int32_t)width, (int32_t)height);
    if (!picture) {
        *error = "out of memory for the map picture";
        return false;
    }
    draw_tiles(picture, map);
    for (int32_t i = 0; game->enemies && i < game->enemy_count; ++i) {
        Task* task = live_task(game->enemies[i], PRIORITY_ENEMY);
        // An entry whose task is no longer live is passed over.
        if (!task) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(task);
        draw(picture, e->sprite, e->x, e->y, e->w, e->h);
    }
    Task* player_task = live_task(game->player_task, PRIORITY_PLAYER);
    if (player_task) {
        const PlayerRecord* p = record_of<PlayerRecord>(player_task);
        int64_t x = trunc_to_int(p->x), y = trunc_to_int(p->y);
        draw(picture, SPRITE_FRAME, x, y, TILE_SIZE, TILE_SIZE);
        // The 40-pixel balloon sits in the middle of the 48-pixel frame, with 4 pixels on each
        // side.
        draw(picture, SPRITE_BALLOON, x + 4, y + 4, 40, 40);
        ring(picture, x, y);
    }
    // Positions stay at zero when the map has no such tile.
    if (tile_at(map, map->goal_x, map->goal_y) == TILE_GOAL)
        ring(picture, map->goal_x - TILE_SIZE / 2, map->goal_y - TILE_SIZE / 2);
    // The goal's position is the middle of its ring, hence the half tile taken off above: (120,
    // 72) puts the corner at (96, 48). The one-up's position is the corner already.
    if (tile_at(map, map->one_up_x, map->one_up_y) == TILE_ONE_UP)
        ring(picture, map->one_up_x, map->one_up_y);

    Rgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = display_palette_entry(i);
    std::string png;
    const bool encoded = encode_png_indexed(picture->pixels, picture->width, picture->height,
                                            picture->pitch, colours, 256, &png);
    // The encoded bytes are held in png, so the surface is released here for success and failure
    // alike.
    surface_release(picture);
    if (!encoded) {
        *error = std::string("cannot draw the map picture ") + path;
        return false;
    }
    // The file is touched only once the whole PNG is in memory, so a failure before this leaves an
    // earlier picture at path as it was.
    return replace_file(path, png, 0644, error);
}
