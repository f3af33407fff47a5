// The screen on SDL2, in one of two ways. Where the renderer runs on a graphics card, the
// renderer shows the 640x480 picture through one streaming texture. Sharp (the default) fills
// the largest 4:3 rectangle of the window: the picture is enlarged by the next whole multiple
// with nearest neighbour into a texture of the renderer's own, which is then drawn smoothly down
// to the rectangle, so each of the game's pixels is a crisp block with at most one blended
// screen pixel at its edges. Integer shows the largest whole multiple with square pixels,
// letterboxed. Where OpenGL itself is a rasteriser on the processor (Mesa's llvmpipe under a
// virtual display, a machine without a working driver), or there is no accelerated renderer,
// the processor's own scaler draws the same pixels straight into the window's surface for a
// fraction of the cost. The desktop's display mode is never changed.
#include "media/picture_scaler.h"
#include "media/scaled_box.h"
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL_opengl.h>

#include <cstring>
#include <vector>

namespace {
SDL_Renderer* g_renderer; // null on the processor's path
SDL_Texture* g_picture;
SDL_Texture* g_enlarged; // sharp scaling: the picture at g_multiple times its size
int g_multiple;
bool g_picture_stale; // the device was reset: the textures are gone with it

// The processor's path: the window's surface as last drawn, and what it shows.
struct SurfaceScreen {
    bool open;
    SDL_Surface* surface;
    int w, h;
    bool whole_due; // bars and all at the next present, the whole surface updated
    PictureScaler scaler;
    std::vector<uint8_t> shown; // the picture last shown, row after row, and its lookup
    uint32_t shown_lookup[256];
};
SurfaceScreen g_surface_screen;

SDL_Texture* create_picture(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// The renderer SDL_RENDER_DRIVER names, else the first accelerated renderer that can give us a
// streaming texture; its texture comes along.
SDL_Renderer* accelerated_renderer(SDL_Window* window, SDL_Texture** picture) {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const int drivers = SDL_GetNumRenderDrivers();
    for (int i = 0; i < drivers; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
        if (named && *named ? SDL_strcasecmp(named, info.name) != 0
                            : !(info.flags & SDL_RENDERER_ACCELERATED))
            continue;
        SDL_Renderer* renderer = SDL_CreateRenderer(window, i, 0);
        if (!renderer) continue;
        if ((*picture = create_picture(renderer))) return renderer;
        SDL_DestroyRenderer(renderer);
    }
    return nullptr;
}

// Whether the renderer draws on the processor: SDL's own software renderer, or OpenGL that
// names a rasteriser of its own (SDL_GL_ACCELERATED_VISUAL says 1 for those too). A renderer
// whose OpenGL cannot be asked is taken for a graphics card.
bool draws_on_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
        return true;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string =
        SDL_GL_GetCurrentContext() ? (GetString)SDL_GL_GetProcAddress("glGetString") : nullptr;
    const GLubyte* name = get_string ? get_string(GL_RENDERER) : nullptr;
    return name && sdl_software_rasteriser(reinterpret_cast<const char*>(name));
}

// The step that failed, with SDL's reason as the cause of the box that follows.
ScreenResult failed(ScreenResult step, const char* what) {
    platform_set_cause("%s (%s)", what, SDL_GetError());
    return step;
}

bool sharp() {
    return platform_preferences().scale == SCALE_SHARP;
}

// The renderer's path, or none for the processor's, as the preferences and the machine say.
// Every accelerated renderer SDL has draws through OpenGL, and one made for a window that is
// not an OpenGL window would make the window again: such a window has none.
SDL_Renderer* chosen_renderer(SDL_Window* window) {
    const PlatformRender render = platform_preferences().render;
    if (render == RENDER_CPU) return nullptr;
    SDL_Renderer* renderer = (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)
                                 ? accelerated_renderer(window, &g_picture)
                                 : nullptr;
    if (renderer && render == RENDER_AUTO && draws_on_processor(renderer)) {
        SDL_DestroyTexture(g_picture);
        g_picture = nullptr;
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    if (!renderer && render == RENDER_GPU)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// The processor's path: the window's surface. A surface of another layout than 32-bit XRGB
// gets SDL's software renderer, which converts.
ScreenResult open_surface_screen(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return failed(SCREEN_NO_PICTURE, "no surface for the window");
    if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
        g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        return g_renderer ? SCREEN_OPEN : failed(SCREEN_NO_DEVICE, "no renderer for the window");
    }
    g_surface_screen.open = true;
    g_surface_screen.whole_due = true;
    g_surface_screen.shown.assign((size_t)SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    return SCREEN_OPEN;
}

// Whether the picture and its lookup are those shown last; they are kept as the shown ones.
bool shown_already(SurfaceScreen* s, const PlatformSurface* picture, const uint32_t lookup[256]) {
    bool same = std::memcmp(s->shown_lookup, lookup, sizeof s->shown_lookup) == 0;
    uint8_t* kept = s->shown.data();
    for (int y = 0; y < SCREEN_HEIGHT; ++y, kept += SCREEN_WIDTH) {
        const uint8_t* row = picture->pixels + (size_t)y * (size_t)picture->pitch;
        if (same && std::memcmp(kept, row, SCREEN_WIDTH) == 0) continue;
        same = false;
        std::memcpy(kept, row, SCREEN_WIDTH);
    }
    std::memcpy(s->shown_lookup, lookup, sizeof s->shown_lookup);
    return same;
}

// The picture scaled into the window's surface at its box. A new surface, a new size or an
// expose fills the bars and updates the whole surface; otherwise only the box is updated, and
// not even that when the frame and the palette are those shown already.
void present_on_surface(SurfaceScreen* s, const PlatformSurface* picture,
                        const uint32_t lookup[256]) {
    SDL_Window* window = sdl_window();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    if (surface != s->surface || surface->w != s->w || surface->h != s->h) {
        s->surface = surface;
        s->w = surface->w;
        s->h = surface->h;
        s->whole_due = true;
    }
    if (shown_already(s, picture, lookup) && !s->whole_due) return;
    const ScaledBox box = sharp() ? sharp_box(s->w, s->h) : integer_box(s->w, s->h);
    const SDL_Rect box_rect{box.x, box.y, box.w, box.h}, all{0, 0, s->w, s->h};
    SDL_Rect shown;
    if (s->whole_due) SDL_FillRect(surface, nullptr, 0);
    if (SDL_IntersectRect(&box_rect, &all, &shown) &&
        (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
        picture_scaler_fit(&s->scaler, box);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    (size_t)shown.y * (size_t)surface->pitch) +
                        shown.x;
        picture_scaler_draw(&s->scaler, picture, lookup, shown.x - box.x, shown.y - box.y, shown.w,
                            shown.h, out, surface->pitch / 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    if (s->whole_due)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, &shown, 1);
    s->whole_due = false;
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
    const ScaledBox box = sharp_box(output_w, output_h);
    const SDL_Rect target{box.x, box.y, box.w, box.h};
    // A rectangle of exactly the multiple's size needs no smoothing: nearest neighbour alone.
    if (box.h == SCREEN_HEIGHT * box.multiple && box.w == SCREEN_WIDTH * box.multiple) {
        SDL_RenderCopy(g_renderer, g_picture, nullptr, &target);
        return;
    }
    SDL_Texture* big = box.multiple > 1 ? enlarged(box.multiple) : nullptr;
    if (big && SDL_SetRenderTarget(g_renderer, big) == 0) {
        SDL_RenderCopy(g_renderer, g_picture, nullptr, nullptr);
        SDL_SetRenderTarget(g_renderer, nullptr);
        SDL_RenderCopy(g_renderer, big, nullptr, &target);
        return;
    }
    SDL_SetTextureScaleMode(g_picture, SDL_ScaleModeLinear);
    SDL_RenderCopy(g_renderer, g_picture, nullptr, &target);
    SDL_SetTextureScaleMode(g_picture, SDL_ScaleModeNearest);
}
} // namespace

bool sdl_software_rasteriser(const char* gl_renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (SDL_strstr(gl_renderer, name)) return true;
    return false;
}

void sdl_display_reset(bool device_reset) {
    surfaces_mark_lost();
    if (device_reset) g_picture_stale = true;
}

void sdl_display_redraw_all() {
    g_surface_screen.whole_due = true;
}

ScreenResult screen_open() {
    SDL_Window* window = sdl_window();
    if (!window) return SCREEN_NO_DEVICE;
    // A window's surface (the processor's path, SDL's software renderer) goes to the display
    // server as it is (through shared memory on X11), not through an OpenGL texture of SDL's,
    // which costs more than the scaling. SDL reads this when it makes the first surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No vsync flag: present_frame shows each tick at once.
    g_renderer = chosen_renderer(window);
    // A window the player chose to keep as a window stays one.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return failed(SCREEN_NO_FULL_SCREEN, "the window cannot cover the desktop");
    if (!g_renderer) {
        const ScreenResult opened = open_surface_screen(window);
        if (opened != SCREEN_OPEN || g_surface_screen.open) return opened;
    }
    if (!sharp() && (SDL_RenderSetLogicalSize(g_renderer, SCREEN_WIDTH, SCREEN_HEIGHT) != 0 ||
                     SDL_RenderSetIntegerScale(g_renderer, SDL_TRUE) != 0))
        return failed(SCREEN_NO_SCALING, "the 640x480 picture cannot be scaled to the window");
    if (!g_picture) g_picture = create_picture(g_renderer);
    if (!g_picture) return failed(SCREEN_NO_PICTURE, "no 640x480 texture");
    return SCREEN_OPEN;
}

void screen_present(const PlatformSurface* picture, const uint32_t lookup[256]) {
    if (picture->width != SCREEN_WIDTH || picture->height != SCREEN_HEIGHT) return;
    if (g_surface_screen.open) {
        present_on_surface(&g_surface_screen, picture, lookup);
        return;
    }
    if (!g_renderer) return;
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
    g_surface_screen.open = false;
    g_surface_screen.surface = nullptr;
}
