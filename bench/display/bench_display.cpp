// One typical frame of play on the headless screen: clear, the 16x12 background squares of
// 40x40, 14x11 tiles of 48x48 (a camera that is not tile-aligned, so the edge tiles are
// clipped), 30 sprites of 48x48, and the present (the palette conversion into 32 bits).
// Every sprite has about a third of its pixels transparent. A frame of play as the game draws it
// follows, with the shipped pictures, drawn with every fast path of the drawing and again with
// some turned off, to show what each is worth. The drawing alone of each is set against a memcpy
// of as many bytes as it writes: copied into the back buffer a whole frame at a time, and in one
// copy between two buffers of that size. Last, the conversion of a frame into 32-bit pixels, and
// its scaling into the boxes of common screens.
#include "display/display.h"
#include "media/fast_paths.h"
#include "media/picture_scaler.h"
#include "media/surface.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
void fill_sprite(SpriteSlot* slot, int width, int height, uint8_t base) {
    slot->surface = surface_create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            slot->surface->pixels[(size_t)y * slot->surface->pitch + x] =
                (x * 7 + y * 3) % 3 == 0 ? 200 : (uint8_t)(base + (x ^ y) % 16);
    surface_set_color_key(slot->surface, 200);
}

// The pixels a blit of a w x h sprite at (x, y) writes on the 640x480 screen.
int64_t on_screen(int x, int y, int w, int h) {
    const int64_t cw = std::min(x + w, 640) - std::max(x, 0);
    const int64_t ch = std::min(y + h, 480) - std::max(y, 0);
    return cw > 0 && ch > 0 ? cw * ch : 0;
}

// Draws the frame; gives the bytes it wrote.
int64_t draw_frame() {
    int64_t bytes = 640 * 480;
    clear_back_buffer();
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 16; ++col) {
            blit_sprite(col * 40, row * 40, &g_sprites[2], 0, 0, 40, 40);
            bytes += on_screen(col * 40, row * 40, 40, 40);
        }
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 14; ++col) {
            blit_sprite(col * 48 - 20, row * 48 - 30, &g_sprites[3], 0, 0, 48, 48);
            bytes += on_screen(col * 48 - 20, row * 48 - 30, 48, 48);
        }
    for (int i = 0; i < 30; ++i) {
        blit_sprite(17 + i * 20, 40 + (i * 37) % 400, &g_sprites[9], 0, 0, 48, 48);
        bytes += on_screen(17 + i * 20, 40 + (i * 37) % 400, 48, 48);
    }
    return bytes;
}

bool open_display(benchmark::State& state) {
    headless_reset();
    headless_display_reset();
    if (!display_init()) {
        state.SkipWithError("display_init failed");
        return false;
    }
    fill_sprite(&g_sprites[2], 40, 40, 16);
    fill_sprite(&g_sprites[3], 48, 48, 48);
    fill_sprite(&g_sprites[9], 48, 48, 96);
    return true;
}

void BM_TypicalFrame(benchmark::State& state) {
    if (!open_display(state)) return;
    for (auto _ : state) {
        draw_frame();
        present_frame();
        benchmark::ClobberMemory();
    }
    display_shutdown();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

// The drawing alone, with the bytes it writes; the display is shut down after.
void time_drawing(benchmark::State& state, int64_t (*draw)()) {
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = draw();
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = (double)bytes;
    display_shutdown();
}

void BM_DrawFrame(benchmark::State& state) {
    if (open_display(state)) time_drawing(state, draw_frame);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

// A memcpy of as many bytes as the frame just drawn wrote, into the back buffer a whole frame
// at a time.
void memcpy_into_back_buffer(benchmark::State& state, int64_t bytes) {
    int32_t pitch = 0;
    uint8_t* back = back_buffer_pixels(&pitch);
    const size_t frame = (size_t)pitch * 480;
    std::vector<uint8_t> source(frame, 7);
    for (auto _ : state) {
        for (int64_t left = bytes; left > 0; left -= (int64_t)frame)
            std::memcpy(back, source.data(), std::min((size_t)left, frame));
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = (double)bytes;
}

void BM_MemcpyOfTheBytesDrawn(benchmark::State& state) {
    if (!open_display(state)) return;
    memcpy_into_back_buffer(state, draw_frame());
    display_shutdown();
}
BENCHMARK(BM_MemcpyOfTheBytesDrawn)->Unit(benchmark::kMicrosecond);

// The same bytes in one memcpy from one buffer of that size into another.
void BM_OneMemcpyOfTheBytesDrawn(benchmark::State& state) {
    if (!open_display(state)) return;
    const size_t bytes = (size_t)draw_frame();
    display_shutdown();
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_OneMemcpyOfTheBytesDrawn)->Unit(benchmark::kMicrosecond);

// A frame of play from the shipped pictures, laid out as the map, the enemies, the balls, the
// balloon and the HUD draw it: the background's grid, 14x11 tiles at a camera off the tile grid
// (blocks, needles and the goal), six turrets, twenty balls, the frame and the balloon, the time
// and the lives.
enum : int { BACK = 2, BLOCK, NEEDLE, GOAL, TURRET, BALL, FRAME, BALLOON, TIME, LIVES, DIGITS };

bool load_game_pictures() {
    const std::string dir = std::string(SKYFRAME_BENCH_DATA) + "/bmp/";
    if (!load_palette((dir + "palette.bmp").c_str())) return false;
    const std::pair<int, const char*> files[] = {
        {BACK, "back.bmp"},         {BLOCK, "block.bmp"},     {NEEDLE, "needle.bmp"},
        {GOAL, "Goal.bmp"},         {TURRET, "ho_dai.bmp"},   {BALL, "ball.bmp"},
        {FRAME, "frame.bmp"},       {BALLOON, "balloon.bmp"}, {TIME, "ato.bmp"},
        {LIVES, "rest_chance.bmp"}, {DIGITS, "font_n.bmp"},
    };
    for (const auto& [slot, name] : files)
        if (!load_sprite(&g_sprites[slot], (dir + name).c_str())) return false;
    return true;
}

// The clear is left out under the grid, which covers the screen: the grid's bytes count, not
// the clear's.
int64_t draw_game_frame() {
    int64_t bytes = 0;
    auto blit = [&](int x, int y, int slot, int left, int top, int right, int bottom) {
        blit_sprite(x, y, &g_sprites[slot], left, top, right, bottom);
        bytes += on_screen(x, y, right - left, bottom - top);
    };
    clear_back_buffer();
    blit_sprite_grid(0, 0, &g_sprites[BACK], 40, 40, 16, 12);
    bytes += 640 * 480;
    for (int c = 0; c < 14; ++c)
        for (int r = 0; r < 11; ++r) {
            const int x = c * 48 - 20, y = r * 48 - 30, k = (c * 7 + r * 3) % 5;
            if (r == 0 || r == 10 || k == 0)
                blit(x, y, BLOCK, 0, 0, 48, 48);
            else if (k == 1)
                blit(x, y, NEEDLE, 0, 0, 48, 48);
            else if (c == 12 && r == 5)
                blit(x, y, GOAL, 0, 96, 48, 144);
        }
    for (int i = 0; i < 6; ++i)
        blit(60 + i * 90, 100 + (i % 3) * 96, TURRET, 0, 0, 48, 48);
    for (int i = 0; i < 20; ++i)
        blit(30 + i * 29, 60 + (i * 53) % 360, BALL, 0, 0, 8, 8);
    blit(296, 216, FRAME, 48, 96, 96, 144);
    blit(300, 220, BALLOON, 0, 0, 40, 40);
    blit(410, 400, TIME, 0, 0, 230, 80);
    for (int i = 0; i < 3; ++i)
        blit(480 + 40 * i, 426, DIGITS, 40 * (i + 4), 0, 40 * (i + 5), 54);
    blit(0, 435, LIVES, 0, 0, 100, 45);
    blit(100, 424, DIGITS, 120, 0, 160, 54);
    return bytes;
}

bool open_game_display(benchmark::State& state) {
    headless_reset();
    headless_display_reset();
    if (display_init() && load_game_pictures()) return true;
    state.SkipWithError("the display or the shipped pictures did not load");
    return false;
}

void BM_GameFrame(benchmark::State& state) {
    if (open_game_display(state)) time_drawing(state, draw_game_frame);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the fast paths of off turned off: what each is worth.
template <uint32_t off> void BM_GameFrameWithout(benchmark::State& state) {
    surface_use_fast_paths(FAST_ALL & ~off);
    if (open_game_display(state)) time_drawing(state, draw_game_frame);
    surface_use_fast_paths(FAST_ALL);
}
// As a processor without byte-masked stores draws it (the browser's, among them).
void BM_GameFrameWithPlainStores(benchmark::State& state) {
    BM_GameFrameWithout<FAST_MASKED_STORES>(state);
}
BENCHMARK(BM_GameFrameWithPlainStores)->Unit(benchmark::kMicrosecond);
// The fast paths that matter only without masked stores, each on its own.
BENCHMARK_TEMPLATE(BM_GameFrameWithout, FAST_MASKED_STORES | FAST_OPAQUE_RUNS)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GameFrameWithout, FAST_MASKED_STORES | FAST_FIXED_WIDTHS)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GameFrameWithout, FAST_KEPT_BAND)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GameFrameWithout, FAST_DEFERRED_FILL)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GameFrameWithout, FAST_ALL)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheBytesOfTheGameFrame(benchmark::State& state) {
    if (!open_game_display(state)) return;
    memcpy_into_back_buffer(state, draw_game_frame());
    display_shutdown();
}
BENCHMARK(BM_MemcpyOfTheBytesOfTheGameFrame)->Unit(benchmark::kMicrosecond);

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

// A frame of play drawn, and a lookup for it, handed to use.
template <typename Use> void with_game_frame(benchmark::State& state, Use use) {
    if (!open_game_display(state)) return;
    draw_game_frame();
    int32_t pitch = 0;
    const PlatformSurface frame = {back_buffer_pixels(&pitch),
                                   640,
                                   480,
                                   pitch,
                                   256,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   false,
                                   nullptr,
                                   nullptr};
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = 0x010203u * (uint32_t)i;
    use(frame, lookup);
    display_shutdown();
}

// The conversion of a frame of play into 32-bit pixels, as a screen shows it (the headless
// present leaves it to whoever reads the screen), with the given fast paths.
void convert_game_frame(benchmark::State& state, uint32_t paths) {
    surface_use_fast_paths(paths);
    with_game_frame(state, [&](const PlatformSurface& frame, const uint32_t* lookup) {
        std::vector<uint32_t> screen(640 * 480);
        for (auto _ : state) {
            surface_convert(&frame, lookup, screen.data(), 640);
            benchmark::ClobberMemory();
        }
    });
    surface_use_fast_paths(FAST_ALL);
}
void BM_ConvertFrame(benchmark::State& state) {
    convert_game_frame(state, FAST_ALL);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);
void BM_ConvertFrameWithoutPixelPairs(benchmark::State& state) {
    convert_game_frame(state, FAST_ALL & ~FAST_PIXEL_PAIRS);
}
BENCHMARK(BM_ConvertFrameWithoutPixelPairs)->Unit(benchmark::kMicrosecond);

// A frame of play scaled by the processor into a box of width x height from the multiple, as
// the SDL screen does it without a graphics card: sharp on 1366x768, 1920x1080 and 2560x1440,
// and the whole multiples of integer scaling on 1366x768 and 1920x1080.
void BM_ScaleFrame(benchmark::State& state) {
    const int w = (int)state.range(0), h = (int)state.range(1), multiple = (int)state.range(2);
    with_game_frame(state, [&](const PlatformSurface& frame, const uint32_t* lookup) {
        PictureScaler scaler{};
        picture_scaler_fit(&scaler, ScaledBox{0, 0, w, h, multiple});
        std::vector<uint32_t> screen((size_t)w * h);
        for (auto _ : state) {
            picture_scaler_draw(&scaler, &frame, lookup, 0, 0, w, h, screen.data(), w);
            benchmark::ClobberMemory();
        }
    });
}
BENCHMARK(BM_ScaleFrame)
    ->Args({1024, 768, 2})
    ->Args({1440, 1080, 3})
    ->Args({1920, 1440, 3})
    ->Args({640, 480, 1})
    ->Args({1280, 960, 2})
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
