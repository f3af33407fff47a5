// The SDL window's side of the shell, with SDL's dummy video driver: which events the game sees,
// what the backend does with the rest, and the wait between ticks.
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

class ShellWindow : public ::testing::Test {
  protected:
    // Each test starts with the window's own events and the last test's leftovers gone.
    void SetUp() override {
        ASSERT_TRUE(platform_window_create("skyframe"));
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { platform_window_destroy(); }

    // Queues the SDL event alone and returns what the game sees of it.
    PlatformEventKind seen(SDL_Event e) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_PushEvent(&e);
        PlatformEvent event{};
        EXPECT_TRUE(platform_poll_event(&event));
        return event.kind;
    }
};

SDL_Event key_down(SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(sdl_window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event of_type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(ShellWindow, CloseRequestsEscapeAndEverythingElse) {
    SDL_Event window_close = of_type(SDL_WINDOWEVENT);
    window_close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event window_moved = of_type(SDL_WINDOWEVENT);
    window_moved.window.event = SDL_WINDOWEVENT_MOVED;
    struct Case {
        const char* name;
        SDL_Event event;
        PlatformEventKind kind;
    };
    const Case cases[] = {
        {"quit", of_type(SDL_QUIT), PLATFORM_EVENT_CLOSE},
        {"window close", window_close, PLATFORM_EVENT_CLOSE},
        {"window moved", window_moved, PLATFORM_EVENT_OTHER},
        {"escape", key_down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE), PLATFORM_EVENT_ESCAPE},
        {"space", key_down(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE), PLATFORM_EVENT_KEY},
        {"up", key_down(SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE), PLATFORM_EVENT_KEY},
        {"t", key_down(SDLK_t, SDL_SCANCODE_T, KMOD_NONE), PLATFORM_EVENT_TIMER},
        {"g", key_down(SDLK_g, SDL_SCANCODE_G, KMOD_NONE), PLATFORM_EVENT_GHOST},
        {"r", key_down(SDLK_r, SDL_SCANCODE_R, KMOD_NONE), PLATFORM_EVENT_RETRY},
        {"i", key_down(SDLK_i, SDL_SCANCODE_I, KMOD_NONE), PLATFORM_EVENT_SHOW_KEYS},
        {"left", key_down(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE), PLATFORM_EVENT_LEFT},
        {"right", key_down(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE), PLATFORM_EVENT_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seen(c.event), c.kind) << c.name;
}

TEST_F(ShellWindow, APostedCloseComesBehindThePendingEvents) {
    SDL_Event moved = of_type(SDL_WINDOWEVENT);
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_PushEvent(&moved);
    platform_post_close();
    PlatformEvent e{};
    ASSERT_TRUE(platform_poll_event(&e));
    EXPECT_EQ(e.kind, PLATFORM_EVENT_OTHER);
    ASSERT_TRUE(platform_poll_event(&e));
    EXPECT_EQ(e.kind, PLATFORM_EVENT_CLOSE);
}

// Escape's close request is posted while its key event is being handled; the loop must see
// it before the queue counts as empty, or a tick would run between Escape and the close.
TEST_F(ShellWindow, ACloseRequestedWhileHandlingAnEventIsPendingAtOnce) {
    SDL_Event escape = key_down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
    SDL_PushEvent(&escape);
    PlatformEvent e{};
    ASSERT_TRUE(platform_poll_event(&e));
    EXPECT_EQ(e.kind, PLATFORM_EVENT_ESCAPE);
    platform_post_close();
    ASSERT_TRUE(platform_poll_event(&e));
    EXPECT_EQ(e.kind, PLATFORM_EVENT_CLOSE);
    EXPECT_FALSE(platform_poll_event(&e));
}

TEST_F(ShellWindow, AltEnterTogglesFullScreenAndPlainEnterDoesNot) {
    SDL_Window* w = sdl_window();
    ASSERT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(seen(key_down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE)), PLATFORM_EVENT_KEY);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(seen(key_down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)), PLATFORM_EVENT_REDRAW);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(platform_preferences().full_screen); // what settings.ini keeps at the close
    EXPECT_EQ(seen(key_down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT)), PLATFORM_EVENT_REDRAW);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(platform_preferences().full_screen);
}

SDL_Event key_up(SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e = key_down(sym, code, KMOD_NONE);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event window_event(Uint8 event) {
    SDL_Event e = of_type(SDL_WINDOWEVENT);
    e.window.windowID = SDL_GetWindowID(sdl_window());
    e.window.event = event;
    return e;
}

// P and Pause stop the game's clock and start it again from where it stopped; a lost focus
// stops it too, but only P or Pause start it again. Escape still reaches the game while paused.
TEST_F(ShellWindow, PauseStopsTheClockUntilPOrPause) {
    const SDL_Event p = key_down(SDLK_p, SDL_SCANCODE_P, KMOD_NONE);
    const SDL_Event pause_key = key_down(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE);
    EXPECT_EQ(seen(p), PLATFORM_EVENT_PAUSE);
    const uint32_t stopped = platform_clock();
    SDL_Delay(30);
    EXPECT_EQ(platform_clock(), stopped);
    EXPECT_EQ(seen(window_event(SDL_WINDOWEVENT_FOCUS_LOST)), PLATFORM_EVENT_OTHER);
    EXPECT_EQ(seen(window_event(SDL_WINDOWEVENT_FOCUS_GAINED)), PLATFORM_EVENT_OTHER);
    EXPECT_EQ(seen(key_down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE)), PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(seen(pause_key), PLATFORM_EVENT_RESUME);
    EXPECT_LT(platform_clock() - stopped, 5u);
    SDL_Delay(20);
    EXPECT_GE(platform_clock() - stopped, 20u);

    EXPECT_EQ(seen(window_event(SDL_WINDOWEVENT_FOCUS_LOST)), PLATFORM_EVENT_PAUSE);
    EXPECT_EQ(seen(p), PLATFORM_EVENT_RESUME);
    // A key held down repeats: the repeats neither pause nor resume.
    SDL_Event repeat = pause_key;
    repeat.key.repeat = 1;
    EXPECT_EQ(seen(repeat), PLATFORM_EVENT_OTHER);
}

// While paused the wait between events still ends on time: due ticks count on the real clock
// from the stopped game clock.
TEST_F(ShellWindow, APausedWaitEndsAfterItsMilliseconds) {
    EXPECT_EQ(seen(key_down(SDLK_p, SDL_SCANCODE_P, KMOD_NONE)), PLATFORM_EVENT_PAUSE);
    PlatformEvent e{};
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(platform_wait_event_until(&e, platform_clock() + 40));
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(39));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(200));
    EXPECT_EQ(seen(key_down(SDLK_p, SDL_SCANCODE_P, KMOD_NONE)), PLATFORM_EVENT_RESUME);
}

TEST_F(ShellWindow, UncoveredOrResizedWindowsAskForARedraw) {
    EXPECT_EQ(seen(window_event(SDL_WINDOWEVENT_EXPOSED)), PLATFORM_EVENT_REDRAW);
    EXPECT_EQ(seen(window_event(SDL_WINDOWEVENT_SIZE_CHANGED)), PLATFORM_EVENT_REDRAW);
}

TEST_F(ShellWindow, MTogglesTheSoundAndRepeatsDoNot) {
    const bool before = platform_preferences().muted;
    SDL_Event m = key_down(SDLK_m, SDL_SCANCODE_M, KMOD_NONE);
    EXPECT_EQ(seen(m), PLATFORM_EVENT_MUTED);
    EXPECT_NE(platform_preferences().muted, before);
    m.key.repeat = 1;
    seen(m);
    EXPECT_NE(platform_preferences().muted, before);
    m.key.repeat = 0;
    seen(m);
    EXPECT_EQ(platform_preferences().muted, before);
}

// A tap that went down and up between two ticks reads down for the next tick only; taps made
// while paused are forgotten.
TEST_F(ShellWindow, TapsBetweenTicksAreLatched) {
    // A pushed event leaves SDL's keyboard state up: the key is seen only through its key-down
    // event, as a tap that ends before the next tick is.
    SDL_Event down = key_down(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE);
    SDL_Event up = key_up(SDLK_SPACE, SDL_SCANCODE_SPACE);
    EXPECT_EQ(platform_read_input().keys, 0);
    seen(down);
    seen(up);
    EXPECT_EQ(platform_read_input().keys, KEY_BIT_SPACE);
    EXPECT_EQ(platform_read_input().keys, 0);

    EXPECT_EQ(seen(key_down(SDLK_p, SDL_SCANCODE_P, KMOD_NONE)), PLATFORM_EVENT_PAUSE);
    seen(down);
    seen(up);
    EXPECT_EQ(seen(key_down(SDLK_p, SDL_SCANCODE_P, KMOD_NONE)), PLATFORM_EVENT_RESUME);
    EXPECT_EQ(platform_read_input().keys, 0);
}

// Nobody sees a window of the dummy driver: nothing may wait there for a key.
TEST_F(ShellWindow, TheDummyDriversWindowIsNotSeen) {
    EXPECT_FALSE(platform_window_seen());
}

TEST_F(ShellWindow, RenderResetsLoseEverySurface) {
    for (Uint32 type : {(Uint32)SDL_RENDER_TARGETS_RESET, (Uint32)SDL_RENDER_DEVICE_RESET}) {
        PlatformSurface* s = surface_create(4, 4);
        EXPECT_EQ(seen(of_type(type)), PLATFORM_EVENT_OTHER);
        EXPECT_TRUE(s->lost) << type;
        surface_release(s);
    }
}

// The wait ends when the tick counter reaches the deadline, or at once when that has passed.
// The dummy driver polls inside SDL, so this checks the deadline, not the sleeping.
TEST_F(ShellWindow, WaitEndsAtTheDeadlineOrAtAnEvent) {
    PlatformEvent e{};
    const uint32_t due = platform_clock() + 20;
    EXPECT_FALSE(platform_wait_event_until(&e, due));
    const Clock::time_point woke = Clock::now();
    EXPECT_GE(woke, sdl_time_of_tick(due));
    EXPECT_LT(woke, sdl_time_of_tick(due) + std::chrono::milliseconds(250));
    EXPECT_GE((int32_t)(platform_clock() - due), 0);

    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(platform_wait_event_until(&e, platform_clock() - 5));
    EXPECT_LT(Clock::now(), before + std::chrono::milliseconds(100));

    platform_post_close();
    EXPECT_TRUE(platform_wait_event_until(&e, platform_clock() + 1000));
    EXPECT_EQ(e.kind, PLATFORM_EVENT_CLOSE);
}

// Each step of the wait ends at the nearer of its own end and the quit chord's, never past the
// chord's: a fraction of a millisecond before either is slept to it, and a chord already due
// wakes the wait at once (times in milliseconds from an arbitrary moment).
TEST(EventWaitStep, EndsAtTheNearerOfTheDueAndTheChord) {
    using ms = std::chrono::duration<double, std::milli>;
    const Clock::time_point t0 = Clock::now();
    auto at = [&](double m) { return t0 + std::chrono::duration_cast<Clock::duration>(ms(m)); };
    const double none = -1;
    struct Case {
        double now, due, quit;
        bool over;
        int event_ms;
        double wake;
    } cases[] = {
        {0, 5000, none, false, 5000, 5000},
        {0.3, 40, none, false, 39, 40},
        {4999.5, 5000, none, false, 0, 5000},
        {0, 5000, 1000, false, 1000, 1000},
        {0.7, 5000, 1000, false, 999, 1000},
        {999.6, 5000, 1000, false, 0, 1000}, // the chord's last fraction: not to 5000
        {1003, 5000, 1000, false, 0, 1000},  // the chord just passed: at once
        {0, 1000, 3000, false, 1000, 1000},  // the wait ends first
        {5000, 5000, none, true, 0, 5000},
        {5001, 5000, 1000, true, 0, 5000},
    };
    for (const Case& c : cases) {
        const std::optional<Clock::time_point> quit =
            c.quit == none ? std::nullopt : std::optional(at(c.quit));
        const EventWaitStep step = sdl_event_wait_step(at(c.now), at(c.due), quit);
        SCOPED_TRACE(testing::Message()
                     << "now " << c.now << ", due " << c.due << ", chord " << c.quit);
        EXPECT_EQ(step.over, c.over);
        if (c.over) continue;
        EXPECT_EQ(step.event_ms, c.event_ms);
        EXPECT_DOUBLE_EQ(ms(step.wake - t0).count(), c.wake);
    }
}

// --window (or the kept choice) opens a resizable window, not a full-screen one.
TEST(SdlWindow, TheChoiceOfAWindowIsKeptAtCreation) {
    PlatformPreferences windowed;
    windowed.full_screen = false;
    platform_set_preferences(windowed);
    ASSERT_TRUE(platform_window_create("skyframe"));
    const Uint32 flags = SDL_GetWindowFlags(sdl_window());
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    platform_window_destroy();
    platform_set_preferences(PlatformPreferences{});
}

TEST(SdlClock, CountsWholeMillisecondsOfTheSteadyClock) {
    // Read between two looks at the clock, so that a busy machine pausing the test in between
    // cannot move the tick past either.
    const Clock::time_point before = Clock::now();
    const uint32_t tick = platform_clock();
    const Clock::time_point after = Clock::now();
    EXPECT_LE(sdl_time_of_tick(tick), after);
    EXPECT_GT(sdl_time_of_tick(tick + 1), before);
    EXPECT_EQ(sdl_time_of_tick(tick + 50) - sdl_time_of_tick(tick), std::chrono::milliseconds(50));
}

} // namespace
