// One typical frame of play on the headless screen: clear, the 16x12 background squares of
// 40x40, 14x11 tiles of 48x48 (a camera that is not tile-aligned, so the edge tiles are
// clipped), 30 sprites of 48x48, and the present (the palette conversion into 32 bits).
// Every sprite has about a third of its pixels transparent.
#include "display/display.h"
#include "media/surface.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>

namespace {
void fill_sprite(SpriteSlot* slot, int width, int height, uint8_t base) {
    slot->surface = surface_create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            slot->surface->pixels[(size_t)y * slot->surface->pitch + x] =
                (x * 7 + y * 3) % 3 == 0 ? 200 : (uint8_t)(base + (x ^ y) % 16);
    surface_set_color_key(slot->surface, 200);
}

void draw_frame() {
    clear_back_buffer();
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 16; ++col)
            blit_sprite(col * 40, row * 40, &g_sprites[2], 0, 0, 40, 40);
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 14; ++col)
            blit_sprite(col * 48 - 20, row * 48 - 30, &g_sprites[3], 0, 0, 48, 48);
    for (int i = 0; i < 30; ++i)
        blit_sprite(17 + i * 20, 40 + (i * 37) % 400, &g_sprites[9], 0, 0, 48, 48);
    present_frame();
}

void BM_TypicalFrame(benchmark::State& state) {
    headless_reset();
    headless_display_reset();
    if (!display_init()) {
        state.SkipWithError("display_init failed");
        return;
    }
    fill_sprite(&g_sprites[2], 40, 40, 16);
    fill_sprite(&g_sprites[3], 48, 48, 48);
    fill_sprite(&g_sprites[9], 48, 48, 96);
    for (auto _ : state) {
        draw_frame();
        benchmark::ClobberMemory();
    }
    display_shutdown();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

// The parts on their own, to see where the time goes.
void BM_PresentOnly(benchmark::State& state) {
    headless_reset();
    headless_display_reset();
    if (!display_init()) return;
    for (auto _ : state) {
        present_frame();
        benchmark::ClobberMemory();
    }
    display_shutdown();
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
