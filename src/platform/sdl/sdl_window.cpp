#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdio>

namespace {
SDL_Window* g_window;
bool g_video_started;

// The virtual-key codes the game polls, and where SDL keeps them.
SDL_Scancode scancode_of(int virtual_key) {
    switch (virtual_key) {
    case KEY_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case KEY_SPACE: return SDL_SCANCODE_SPACE;
    case KEY_UP: return SDL_SCANCODE_UP;
    case KEY_DOWN: return SDL_SCANCODE_DOWN;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

PlatformEventKind kind_of(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: return PLATFORM_EVENT_CLOSE;
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_CLOSE ? PLATFORM_EVENT_CLOSE
                                                       : PLATFORM_EVENT_OTHER;
    case SDL_KEYDOWN:
        return e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? PLATFORM_EVENT_ESCAPE
                                                            : PLATFORM_EVENT_OTHER;
    default:
        if (e.type == SDL_USEREVENT) return e.user.code == 1 ? PLATFORM_EVENT_QUIT
                                                             : PLATFORM_EVENT_CLOSE;
        return PLATFORM_EVENT_OTHER;
    }
}

void push_user_event(int code) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    SDL_PushEvent(&e);
}
} // namespace

SDL_Window* sdl_window() { return g_window; }

uint32_t platform_tick_count() {
    if (!g_video_started) SDL_InitSubSystem(SDL_INIT_TIMER);
    return SDL_GetTicks();
}

bool platform_key_down(int virtual_key) {
    SDL_Scancode code = scancode_of(virtual_key);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return code < count && state[code] != 0;
}

bool platform_poll_event(PlatformEvent* event) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    event->kind = kind_of(e);
    return true;
}

bool platform_wait_event(PlatformEvent* event, uint32_t timeout_ms) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, (int)timeout_ms)) return false;
    event->kind = kind_of(e);
    return true;
}

void platform_post_close() { push_user_event(0); }

bool platform_window_create(const char* title) {
    // Only video (and later audio): an open joystick subsystem would keep SDL from truly waiting.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_video_started = true;
    g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                SDL_WINDOW_FULLSCREEN_DESKTOP);
    return g_window != nullptr;
}

void platform_window_destroy() {
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    push_user_event(1);
}

void platform_show_cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void platform_message_box(const char* text, const char* caption, bool owned) {
    // Also on standard error, for a player in a terminal or without a working message box.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "Error", text,
                             owned ? g_window : nullptr);
}
