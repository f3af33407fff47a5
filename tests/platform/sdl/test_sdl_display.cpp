#include "display/display.h"
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The colour at the centre of what the renderer shows, 0x00RRGGBB.
uint32_t shown_centre() {
    SDL_Renderer* renderer = SDL_GetRenderer(sdl_window());
    uint32_t pixel = 0xDEADBEEF;
    const SDL_Rect centre{320, 240, 1, 1};
    SDL_RenderReadPixels(renderer, &centre, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

void show_entry(int index) {
    g_fill_value = (uint32_t)index;
    clear_back_buffer();
    present_frame();
}
} // namespace

// With SDL's dummy video driver: the screen opens on the window, shows a frame through the
// palette, makes its picture again after a device reset, and closes.
TEST(SdlDisplay, OpensPresentsRecoversAndCloses) {
    ASSERT_TRUE(platform_window_create("skyframe"));
    ASSERT_TRUE(display_init());
    SDL_Renderer* renderer = SDL_GetRenderer(sdl_window());
    ASSERT_NE(renderer, nullptr);

    set_palette_entry(1, 255, 0, 0);
    show_entry(1);
    EXPECT_EQ(shown_centre(), 0xFF0000u);
    set_palette_entry(1, 0, 128, 255);
    show_entry(1);
    EXPECT_EQ(shown_centre(), 0x0080FFu);

    // A device reset loses every surface: the frame is dropped until a sprite copy restores
    // the screen surfaces, and the picture is made again.
    sdl_display_reset(true);
    set_palette_entry(2, 0, 255, 0);
    show_entry(2);
    EXPECT_EQ(shown_centre(), 0x0080FFu);
    g_sprites[0].surface = surface_create(4, 4);
    g_sprites[0].path[0] = 0;
    blit_sprite(0, 0, &g_sprites[0], 0, 0, 4, 4); // meets the loss; the reload finds no file
    EXPECT_EQ(g_sprites[0].surface, nullptr);
    show_entry(2);
    EXPECT_EQ(shown_centre(), 0x00FF00u);

    g_fill_value = 0;
    display_shutdown();
    EXPECT_EQ(SDL_GetRenderer(sdl_window()), nullptr);
    platform_window_destroy();
    PlatformEvent e;
    while (platform_poll_event(&e)) {
    }
}

// Sharp scaling fills the largest 4:3 rectangle, centred, from the smallest whole multiple that
// reaches its height.
TEST(SdlDisplay, SharpLayoutOnScreensOfEveryShape) {
    struct Case {
        int w, h;
        SDL_Rect target;
        int multiple;
    };
    const Case cases[] = {
        {1366, 768, {171, 0, 1024, 768}, 2},   {1280, 800, {107, 0, 1066, 800}, 2},
        {1920, 1080, {240, 0, 1440, 1080}, 3}, {2560, 1440, {320, 0, 1920, 1440}, 3},
        {640, 480, {0, 0, 640, 480}, 1},       {1280, 960, {0, 0, 1280, 960}, 2},
        {800, 1280, {0, 340, 800, 600}, 2},    {320, 200, {27, 0, 266, 200}, 1},
        {641, 481, {0, 0, 641, 480}, 1},
    };
    for (const Case& c : cases) {
        const SharpLayout l = sharp_layout(c.w, c.h);
        EXPECT_TRUE(SDL_RectEquals(&l.target, &c.target))
            << c.w << "x" << c.h << ": " << l.target.x << "," << l.target.y << " " << l.target.w
            << "x" << l.target.h;
        EXPECT_EQ(l.multiple, c.multiple) << c.w << "x" << c.h;
    }
}

// Integer scaling is the renderer's own whole-multiple logical size; sharp sets none, as it
// places the picture itself.
TEST(SdlDisplay, EachScalingSetsUpItsRenderer) {
    for (PlatformScale scale : {SCALE_INTEGER, SCALE_SHARP}) {
        PlatformPreferences p;
        p.scale = scale;
        platform_set_preferences(p);
        ASSERT_TRUE(platform_window_create("skyframe"));
        ASSERT_TRUE(display_init());
        SDL_Renderer* renderer = SDL_GetRenderer(sdl_window());
        int width = 0, height = 0;
        SDL_RenderGetLogicalSize(renderer, &width, &height);
        EXPECT_EQ(width, scale == SCALE_INTEGER ? 640 : 0);
        EXPECT_EQ(height, scale == SCALE_INTEGER ? 480 : 0);
        EXPECT_EQ(SDL_RenderGetIntegerScale(renderer), scale == SCALE_INTEGER);
        set_palette_entry(3, 10, 200, 30);
        show_entry(3);
        EXPECT_EQ(shown_centre(), 0x0AC81Eu);
        g_fill_value = 0;
        display_shutdown();
        platform_window_destroy();
        PlatformEvent e;
        while (platform_poll_event(&e)) {
        }
    }
    platform_set_preferences(PlatformPreferences{});
}
