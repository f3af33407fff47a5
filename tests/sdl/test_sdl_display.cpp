#include "display/display.h"
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
// The colour shown at (x, y) of the window, 0x00RRGGBB: what the renderer shows, or on the
// processor's path what the window's surface holds.
uint32_t shown_at(int x, int y) {
    uint32_t pixel = 0xDEADBEEF;
    if (SDL_Renderer* renderer = SDL_GetRenderer(sdl_window())) {
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(sdl_window())) {
        pixel = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    return pixel & 0xFFFFFF;
}

uint32_t shown_centre() {
    return shown_at(320, 240);
}

void show_entry(int index) {
    g_fill_value = (uint32_t)index;
    clear_back_buffer();
    present_frame();
}

void set_render(PlatformRender render, PlatformScale scale = SCALE_SHARP, bool full_screen = true) {
    PlatformPreferences p;
    p.render = render;
    p.scale = scale;
    p.full_screen = full_screen;
    platform_set_preferences(p);
}

void close_all() {
    g_fill_value = 0;
    display_shutdown();
    platform_window_destroy();
    PlatformEvent e;
    while (platform_poll_event(&e)) {
    }
    platform_set_preferences(PlatformPreferences{});
}
} // namespace

// With SDL's dummy video driver, on SDL's software renderer and on the processor's own path:
// the screen opens on the window, shows a frame through the palette, makes its picture again
// after a device reset, and closes.
TEST(SdlDisplay, OpensPresentsRecoversAndCloses) {
    for (PlatformRender render : {RENDER_GPU, RENDER_CPU}) {
        SCOPED_TRACE(render);
        set_render(render);
        ASSERT_TRUE(platform_window_create("skyframe"));
        ASSERT_TRUE(display_init());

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
        close_all();
    }
}

// Which path each choice takes where there is no accelerated renderer (the dummy driver's
// case, and that of SDL_RENDER_DRIVER=software): gpu keeps SDL's software renderer, auto and
// cpu draw on the processor, into the window's surface.
TEST(SdlDisplay, EachChoiceTakesItsPath) {
    struct Case {
        PlatformRender render;
        const char* driver; // SDL_RENDER_DRIVER, or null
        bool renderer;
    };
    const Case cases[] = {
        {RENDER_AUTO, nullptr, false},  {RENDER_CPU, nullptr, false},
        {RENDER_GPU, nullptr, true},    {RENDER_AUTO, "software", false},
        {RENDER_GPU, "software", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.render << " " << (c.driver ? c.driver : "-"));
        if (c.driver)
            setenv("SDL_RENDER_DRIVER", c.driver, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        set_render(c.render);
        ASSERT_TRUE(platform_window_create("skyframe"));
        ASSERT_TRUE(display_init());
        SDL_Renderer* renderer = SDL_GetRenderer(sdl_window());
        EXPECT_EQ(renderer != nullptr, c.renderer);
        set_palette_entry(4, 200, 100, 50);
        show_entry(4);
        EXPECT_EQ(shown_centre(), 0xC86432u);
        close_all();
    }
    unsetenv("SDL_RENDER_DRIVER");
}

// OpenGL's own names for the rasterisers that run on the processor, and some that do not.
TEST(SdlDisplay, SoftwareRasterisersAreKnownByName) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl_software_rasteriser(c.name), c.software) << c.name;
}

// On the processor's path the picture lands in its box with black bars around, in either
// scaling, on a window of any shape.
TEST(SdlDisplay, TheProcessorsPictureFillsItsBoxAndBlackensTheBars) {
    struct Case {
        PlatformScale scale;
        int w, h;
        SDL_Point inside, outside;
        bool bar; // outside is a bar (else the picture covers the window)
    };
    const Case cases[] = {
        {SCALE_SHARP, 800, 500, {400, 250}, {60, 250}, true},     // box 666x500 at x 67
        {SCALE_SHARP, 700, 900, {350, 450}, {350, 180}, true},    // box 700x525 at y 187
        {SCALE_INTEGER, 1400, 1000, {700, 500}, {50, 500}, true}, // 1280x960 at (60, 20)
        {SCALE_INTEGER, 1400, 1000, {1339, 979}, {700, 19}, true},
        {SCALE_INTEGER, 600, 400, {0, 0}, {599, 399}, false}, // 640x480 at (-20, -40)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        set_render(RENDER_CPU, c.scale, false);
        ASSERT_TRUE(platform_window_create("skyframe"));
        ASSERT_TRUE(display_init());
        set_palette_entry(5, 10, 20, 30);
        show_entry(5); // the bars of the first size filled
        SDL_SetWindowSize(sdl_window(), c.w, c.h);
        show_entry(5);
        EXPECT_EQ(shown_at(c.inside.x, c.inside.y), 0x0A141Eu);
        EXPECT_EQ(shown_at(c.outside.x, c.outside.y), c.bar ? 0u : 0x0A141Eu);
        close_all();
    }
}

// The same frame again is not drawn again, but an uncovered window is drawn whole: what the
// display server lost is put back.
TEST(SdlDisplay, AnExposedWindowIsDrawnAgain) {
    set_render(RENDER_CPU, SCALE_SHARP, false);
    ASSERT_TRUE(platform_window_create("skyframe"));
    ASSERT_TRUE(display_init());
    SDL_SetWindowSize(sdl_window(), 900, 480);
    set_palette_entry(6, 1, 2, 3);
    show_entry(6);
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window());
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0x00FFFFFF); // what an uncovered window may hold
    show_entry(6);
    EXPECT_EQ(shown_centre(), 0xFFFFFFu);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(sdl_window());
    SDL_PushEvent(&e);
    PlatformEvent event;
    while (platform_poll_event(&event)) {
    }
    show_entry(6);
    EXPECT_EQ(shown_at(450, 240), 0x010203u);
    EXPECT_EQ(shown_at(10, 240), 0u);
    close_all();
}

// Integer scaling is the renderer's own whole-multiple logical size; sharp sets none, as it
// places the picture itself.
TEST(SdlDisplay, EachScalingSetsUpItsRenderer) {
    for (PlatformScale scale : {SCALE_INTEGER, SCALE_SHARP}) {
        set_render(RENDER_GPU, scale);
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
        close_all();
    }
}
