// The screen on SDL2: a renderer on the game's window that shows the 640x480 picture through
// one streaming texture, in one of two ways. Sharp (the default) fills the largest 4:3
// rectangle of the window: the picture is enlarged by the next whole multiple with nearest
// neighbour into a texture of the renderer's own, which is then drawn smoothly down to the
// rectangle, so each of the game's pixels is a crisp block with at most one blended screen
// pixel at its edges. Integer shows the largest whole multiple with square pixels, letterboxed.
// The desktop's display mode is never changed.
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"

namespace {
SDL_Renderer* g_renderer;
SDL_Texture* g_picture;
SDL_Texture* g_enlarged; // sharp scaling: the picture at g_multiple times its size
int g_multiple;
bool g_picture_stale; // the device was reset: the textures are gone with it

SDL_Texture* create_picture(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// The first accelerated renderer that can give us a streaming texture; its texture comes along.
SDL_Renderer* accelerated_renderer(SDL_Window* window, SDL_Texture** picture) {
    const int drivers = SDL_GetNumRenderDrivers();
    for (int i = 0; i < drivers; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
            continue;
        SDL_Renderer* renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED);
        if (!renderer) continue;
        if ((*picture = create_picture(renderer))) return renderer;
        SDL_DestroyRenderer(renderer);
    }
    return nullptr;
}

// The step that failed, with SDL's reason as the cause of the box that follows.
ScreenResult failed(ScreenResult step, const char* what) {
    platform_set_cause("%s (%s)", what, SDL_GetError());
    return step;
}

bool sharp() {
    return platform_preferences().scale == SCALE_SHARP;
}

// The enlarged picture for a multiple, made again when the multiple changes; null when the
// renderer cannot draw into a texture that large.
SDL_Texture* enlarged(int multiple) {
    if (g_enlarged && g_multiple == multiple) return g_enlarged;
    if (g_enlarged) SDL_DestroyTexture(g_enlarged);
    g_enlarged = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                   SCREEN_WIDTH * multiple, SCREEN_HEIGHT * multiple);
    g_multiple = multiple;
    if (g_enlarged) SDL_SetTextureScaleMode(g_enlarged, SDL_ScaleModeLinear);
    return g_enlarged;
}

// Sharp: nearest neighbour up to the whole multiple, then smoothly down to the rectangle. A
// window no larger than the picture, or a renderer without target textures, gets the picture
// smoothly scaled straight to the rectangle.
void copy_sharp(int output_w, int output_h) {
    const SharpLayout layout = sharp_layout(output_w, output_h);
    // A rectangle of exactly the multiple's size needs no smoothing: nearest neighbour alone.
    if (layout.target.h == SCREEN_HEIGHT * layout.multiple &&
        layout.target.w == SCREEN_WIDTH * layout.multiple) {
        SDL_RenderCopy(g_renderer, g_picture, nullptr, &layout.target);
        return;
    }
    SDL_Texture* big = layout.multiple > 1 ? enlarged(layout.multiple) : nullptr;
    if (big && SDL_SetRenderTarget(g_renderer, big) == 0) {
        SDL_RenderCopy(g_renderer, g_picture, nullptr, nullptr);
        SDL_SetRenderTarget(g_renderer, nullptr);
        SDL_RenderCopy(g_renderer, big, nullptr, &layout.target);
        return;
    }
    SDL_SetTextureScaleMode(g_picture, SDL_ScaleModeLinear);
    SDL_RenderCopy(g_renderer, g_picture, nullptr, &layout.target);
    SDL_SetTextureScaleMode(g_picture, SDL_ScaleModeNearest);
}
} // namespace

SharpLayout sharp_layout(int output_w, int output_h) {
    SharpLayout l{};
    // The largest 4:3 rectangle: the full height where the output is wider than 4:3.
    int w = output_w, h = output_h;
    if ((int64_t)w * SCREEN_HEIGHT > (int64_t)h * SCREEN_WIDTH)
        w = (int)((int64_t)h * SCREEN_WIDTH / SCREEN_HEIGHT);
    else
        h = (int)((int64_t)w * SCREEN_HEIGHT / SCREEN_WIDTH);
    l.target = {(output_w - w) / 2, (output_h - h) / 2, w, h};
    l.multiple = (h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    if (l.multiple < 1) l.multiple = 1;
    return l;
}

void sdl_display_reset(bool device_reset) {
    surfaces_mark_lost();
    if (device_reset) g_picture_stale = true;
}

ScreenResult screen_open() {
    SDL_Window* window = sdl_window();
    if (!window) return SCREEN_NO_DEVICE;
    // No vsync flag: present_frame shows each tick at once.
    g_renderer = accelerated_renderer(window, &g_picture);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) return failed(SCREEN_NO_DEVICE, "no renderer for the window");
    // A window the player chose to keep as a window stays one.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return failed(SCREEN_NO_FULL_SCREEN, "the window cannot cover the desktop");
    if (!sharp() && (SDL_RenderSetLogicalSize(g_renderer, SCREEN_WIDTH, SCREEN_HEIGHT) != 0 ||
                     SDL_RenderSetIntegerScale(g_renderer, SDL_TRUE) != 0))
        return failed(SCREEN_NO_SCALING, "the 640x480 picture cannot be scaled to the window");
    if (!g_picture) g_picture = create_picture(g_renderer);
    if (!g_picture) return failed(SCREEN_NO_PICTURE, "no 640x480 texture");
    return SCREEN_OPEN;
}

void screen_present(const PlatformSurface* picture, const uint32_t lookup[256]) {
    if (!g_renderer || picture->width != SCREEN_WIDTH || picture->height != SCREEN_HEIGHT) return;
    if (g_picture_stale) {
        if (g_picture) SDL_DestroyTexture(g_picture);
        g_picture = create_picture(g_renderer);
        if (g_enlarged) SDL_DestroyTexture(g_enlarged);
        g_enlarged = nullptr;
        g_picture_stale = false;
    }
    if (!g_picture) return;
    void* pixels;
    int pitch;
    if (SDL_LockTexture(g_picture, nullptr, &pixels, &pitch) != 0) return;
    surface_convert(picture, lookup, static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(g_picture);
    // Black bars around the picture where the window is not 4:3 (or, in integer scaling, not
    // a whole multiple of 640x480).
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    int output_w = 0, output_h = 0;
    if (sharp() && SDL_GetRendererOutputSize(g_renderer, &output_w, &output_h) == 0)
        copy_sharp(output_w, output_h);
    else
        SDL_RenderCopy(g_renderer, g_picture, nullptr, nullptr);
    SDL_RenderPresent(g_renderer);
}

void screen_close() {
    if (g_enlarged) SDL_DestroyTexture(g_enlarged);
    g_enlarged = nullptr;
    if (g_picture) SDL_DestroyTexture(g_picture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    g_picture = nullptr;
    g_renderer = nullptr;
    g_picture_stale = false;
}
