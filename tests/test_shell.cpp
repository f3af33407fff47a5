// The frame loop, start-up and shutdown, run on the headless backend with a scripted clock:
// the loop's waits jump the clock to the next event or to the next tick's deadline.
#include "display/display.h"
#include "game/assets.h"
#include "media/surface.h"
#include "platform/headless/headless.h"
#include "records/timer_overlay.h"
#include "run/tick_clock.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a test task saw at the start of each of its runs.
struct TickSeen {
    uint32_t at;
    int pending_events;
    bool cursor_shown;
    uint32_t presents_before; // frames presented before this tick's frame_tick
    uint8_t back_pixel;       // the back buffer's first pixel, as the tick's clear left it
    uint32_t screen_pixel;    // the first pixel of the last frame presented
};
std::vector<TickSeen> g_seen;
int g_cleanups;
// The first tick takes this long, as a slow tick would.
uint32_t g_first_tick_ms;
// Every tick draws this one red pixel at (0, 0), after looking at what is there.
constexpr int MARK = 9;
SpriteSlot g_mark;
// A test's own look at each tick before it draws.
std::function<void()> g_tick_look;

void record_tick(Task*) {
    if (g_tick_look) g_tick_look();
    int32_t pitch = 0;
    g_seen.push_back({platform_tick_count(), headless_pending_events(), headless_cursor_shown(),
                      headless_present_count(), back_buffer_pixels(&pitch)[0],
                      headless_screen_pixels()[0]});
    blit_sprite(0, 0, &g_mark, 0, 0, 1, 1);
    // The next clear fills with the number of ticks so far, which the next tick must find.
    g_fill_value = (uint32_t)g_seen.size();
    if (g_seen.size() == 1) headless_advance(g_first_tick_ms);
}

void record_cleanup(Task*) {
    ++g_cleanups;
    headless_note_call("task_cleanup");
}

std::vector<uint32_t> tick_times() {
    std::vector<uint32_t> times;
    for (const TickSeen& s : g_seen)
        times.push_back(s.at);
    return times;
}

std::vector<std::string> call_names() {
    std::vector<std::string> names;
    for (const HeadlessCall& c : headless_calls())
        names.push_back(c.name);
    return names;
}

// The pool holds the test's own tasks and the game's flow stays out of it, as if the first
// tick had already created the game's root task and that task had ended.
class ShellRun : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        task_pool_reset();
        g_tasks_started = true;
        g_seen.clear();
        g_cleanups = 0;
        g_first_tick_ms = 0;
        g_fill_value = 0;
        for (int i = 0; i < MARK; ++i)
            set_palette_entry(i, 0, 0, 0);
        set_palette_entry(MARK, 255, 0, 0);
        g_mark.surface = surface_create(1, 1);
        g_mark.surface->pixels[0] = MARK;
        g_mark.width = g_mark.height = 1;
    }
    // What a failed start leaves open is the process's to end; the next test starts afresh.
    void TearDown() override {
        display_shutdown();
        sound_shutdown();
        task_pool_reset();
        g_tasks_started = false;
        g_fill_value = 0;
        surface_release(g_mark.surface);
        g_mark.surface = nullptr;
    }

    // Starts the clock, adds tasks that record every tick, and queues the script's events.
    void start(uint32_t clock, int recorders = 1) {
        headless_set_tick_count(clock);
        for (int i = 0; i < recorders; ++i)
            task_create(record_tick, record_cleanup, 50);
    }
};

TEST(TickDue, FiftyMillisecondsOnTheUnsignedClock) {
    struct Case {
        uint32_t now, last;
        bool due;
    };
    const Case cases[] = {
        {1000, 1000, false},
        {1049, 1000, false},
        {1050, 1000, true},
        {0x00000010, 0xFFFFFFDF, false}, // 49 across the wrap
        {0x00000011, 0xFFFFFFDF, true},  // 50 across the wrap
        {0xFFFFFFFF, 0x00000000, true},  // the longest gap the counter can tell
    };
    for (const Case& c : cases)
        EXPECT_EQ(tick_due(c.now, c.last), c.due) << c.now << " after " << c.last;
}

// The loop sleeps until last_tick + TICK_MS: the single-precision test must agree with it for every
// whole millisecond, or the loop would wake and spin (or wake late).
TEST(TickDue, AgreesWithFiftyWholeMilliseconds) {
    const uint32_t last = 0xFFFFFF00;
    for (uint32_t elapsed = 0; elapsed < (1u << 20); ++elapsed)
        ASSERT_EQ(tick_due(last + elapsed, last), elapsed >= TICK_MS) << elapsed;
}

TEST_F(ShellRun, TicksEveryFiftyMillisecondsAndNotAtFortyNine) {
    start(1000);
    headless_push_event_at(1049, PLATFORM_EVENT_OTHER); // wakes the loop a millisecond early
    headless_push_event_at(1120, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 1100}));
}

TEST_F(ShellRun, TicksGoOnAcrossAWrapOfTheCounter) {
    start(0xFFFFFFC0);
    headless_push_event_at(0x28, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{0xFFFFFFF2, 0x24}));
}

// A tick that starts late, or takes long, moves the following ones: no catching up.
TEST_F(ShellRun, ALateTickIsNotMadeUpFor) {
    start(1000);
    g_first_tick_ms = 70;
    headless_push_event_at(1200, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 1120, 1170}));
}

TEST_F(ShellRun, EveryPendingEventIsHandledBeforeATick) {
    start(1000);
    for (uint32_t at : {1050u, 1050u, 1050u, 1100u, 1130u})
        headless_push_event_at(at, PLATFORM_EVENT_OTHER);
    headless_push_event_at(1150, PLATFORM_EVENT_OTHER);
    // Due with the tick; the close request it posts is pending as well, so no tick runs.
    headless_push_event_at(1150, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 1100}));
    for (const TickSeen& s : g_seen)
        EXPECT_EQ(s.pending_events, 0) << s.at;
}

// Clear, run the tasks, present: each tick finds the back buffer cleared with the fill value
// the tick before set, and the earlier ticks' frames presented with what their tasks drew.
TEST_F(ShellRun, ATickClearsRunsTheTasksAndPresents) {
    start(0);
    headless_push_event_at(160, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    ASSERT_EQ(g_seen.size(), 3u);
    for (size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].back_pixel, i) << "tick " << i;
        EXPECT_EQ(g_seen[i].presents_before, i) << "tick " << i;
        if (i > 0) {
            EXPECT_EQ(g_seen[i].screen_pixel, 0xFF0000u) << "tick " << i;
        }
        EXPECT_FALSE(g_seen[i].cursor_shown) << "tick " << i;
    }
    EXPECT_EQ(headless_present_count(), 3u);
}

// Escape, the window manager's close and the quit that follows it all ask to close; the
// shutdown runs once, in order, and no tick comes after it.
TEST_F(ShellRun, ShutsDownOnceInOrder) {
    start(1000, 2);
    headless_push_event_at(1060, PLATFORM_EVENT_ESCAPE);
    headless_push_event_at(1060, PLATFORM_EVENT_CLOSE);
    headless_push_event_at(1060, PLATFORM_EVENT_CLOSE);
    headless_push_event_at(5000, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);

    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 1050}));
    EXPECT_EQ(g_cleanups, 2);
    EXPECT_EQ(g_task_pool.live_count, 0);
    EXPECT_EQ(call_names(),
              (std::vector<std::string>{"window_create", "cursor_hidden", "task_cleanup",
                                        "task_cleanup", "cursor_shown", "window_destroy"}));
    const std::vector<HeadlessCall>& calls = headless_calls();
    // The tasks' cleanup still has the display and the sound device; so does showing the cursor.
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(calls[i].screen_open) << calls[i].name;
        EXPECT_TRUE(calls[i].audio_open) << calls[i].name;
    }
    EXPECT_FALSE(calls[5].screen_open);
    EXPECT_FALSE(calls[5].audio_open);
    EXPECT_TRUE(headless_cursor_shown());
    EXPECT_FALSE(headless_window_exists());
    EXPECT_TRUE(headless_message_boxes().empty());
}

TEST_F(ShellRun, ACloseBeforeTheFirstTickShutsDownAnEmptyPool) {
    g_tasks_started = false;
    headless_set_tick_count(1000);
    headless_push_event_at(1010, PLATFORM_EVENT_CLOSE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_FALSE(g_tasks_started);
    EXPECT_EQ(headless_present_count(), 0u);
    EXPECT_EQ(call_names(), (std::vector<std::string>{"window_create", "cursor_hidden",
                                                      "cursor_shown", "window_destroy"}));
}

// Each failing step ends the run with SHELL_FAILED after its message (the last one shown, after any
// the step showed itself), owned by the window with an empty caption; nothing later starts, and
// what the earlier steps set up stays until the process ends.
TEST_F(ShellRun, StartUpFailuresEndWithFailure) {
    struct Case {
        const char* name;
        void (*fail)();
        const char* message; // null: none at all
        bool window_left, screen_left;
    };
    const Case cases[] = {
        {"window", [] { headless_fail_window_create(true); }, nullptr, false, false},
        {"display", [] { headless_fail_display_open(true); },
         "ダイレクトドローの初期化に失敗しました", true, false},
        {"display mode", [] { headless_fail_screen_at(SCREEN_NO_SCALING); },
         "ダイレクトドローの初期化に失敗しました", true, false},
        {"sound", [] { headless_fail_audio_open(true); },
         "ダイレクトサウンドの初期化に失敗しました", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        start(1000);
        c.fail();
        headless_push_event_at(1100, PLATFORM_EVENT_CLOSE);
        EXPECT_EQ(shell_run(), SHELL_FAILED);
        const std::vector<HeadlessMessageBox>& boxes = headless_message_boxes();
        if (!c.message) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().text, c.message);
            EXPECT_EQ(boxes.back().caption, "");
            EXPECT_TRUE(boxes.back().has_caption);
            EXPECT_TRUE(boxes.back().owned);
        }
        EXPECT_EQ(headless_window_exists(), c.window_left);
        EXPECT_EQ(headless_screen_is_open(), c.screen_left);
        EXPECT_FALSE(headless_audio_open());
        EXPECT_TRUE(headless_cursor_shown());
        EXPECT_TRUE(g_seen.empty());
        EXPECT_EQ(g_cleanups, 0);
        TearDown();
    }
}

// The pause: no tick runs from PAUSE to RESUME; the last frame is shown again at once with the
// plate over it, and again whenever the window must be redrawn; after RESUME the ticks go on.
TEST_F(ShellRun, NoTickRunsWhilePausedAndThePlateIsShown) {
    start(1000);
    headless_push_event_at(1060, PLATFORM_EVENT_PAUSE);
    headless_push_event_at(1500, PLATFORM_EVENT_REDRAW);
    headless_push_event_at(1500, PLATFORM_EVENT_OTHER);
    headless_push_event_at(3000, PLATFORM_EVENT_RESUME);
    headless_push_event_at(3060, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 3000, 3050}));
    // One present a tick, one for the pause and one for the redraw.
    EXPECT_EQ(headless_present_count(), 5u);
}

TEST_F(ShellRun, ThePlateGoesOverTheLastFrame) {
    set_palette_entry(255, 255, 255, 255);
    start(1000);
    headless_push_event_at(1060, PLATFORM_EVENT_PAUSE);
    headless_push_event_at(1100, PLATFORM_EVENT_ESCAPE); // quits at once, paused or not
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050}));
    const uint32_t* screen = headless_screen_pixels();
    EXPECT_EQ(screen[0], 0xFF0000u); // the tick's mark stays at the corner
    // Middle of the plate: black inside a white rim, white letters.
    int white = 0, black = 0;
    for (int x = 120; x < 520; ++x) {
        uint32_t p = screen[240 * 640 + x];
        white += p == 0xFFFFFFu;
        black += p == 0x000000u;
    }
    EXPECT_GT(white, 30);
    EXPECT_GT(black, 100);
    EXPECT_EQ(screen[100 * 640 + 320], 0x000000u); // above the plate: the frame as it was
}

// The notices go over each frame as it is shown: the plate's white rim at (320, 15) and black
// inside at (320, 18).
bool notice_on_screen() {
    const uint32_t* screen = headless_screen_pixels();
    return screen[15 * 640 + 320] == 0xFFFFFFu && screen[18 * 640 + 320] == 0x000000u;
}

TEST_F(ShellRun, TheSoundSwitchedAndAPadPluggedInAreNoticedOverThePlay) {
    for (PlatformEventKind kind : {PLATFORM_EVENT_MUTED, PLATFORM_EVENT_PAD_ADDED}) {
        SetUp();
        set_palette_entry(255, 255, 255, 255);
        start(1000);
        headless_push_event_at(1060, kind);
        headless_push_event_at(1160, PLATFORM_EVENT_ESCAPE);
        EXPECT_EQ(shell_run(), SHELL_CLOSED);
        // Play goes on under it.
        EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050, 1100, 1150})) << kind;
        EXPECT_TRUE(notice_on_screen()) << kind;
        EXPECT_EQ(headless_screen_pixels()[0], 0xFF0000u) << kind;
        TearDown();
    }
}

// A pad unplugged pauses as a lost focus does: no more ticks, the pause plate and the notice
// over the last frame.
TEST_F(ShellRun, APadUnpluggedPausesUnderItsNotice) {
    set_palette_entry(255, 255, 255, 255);
    start(1000);
    headless_push_event_at(1060, PLATFORM_EVENT_PAD_REMOVED);
    headless_push_event_at(3000, PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    EXPECT_EQ(tick_times(), (std::vector<uint32_t>{1050}));
    EXPECT_TRUE(notice_on_screen());
    const uint32_t* screen = headless_screen_pixels();
    EXPECT_EQ(screen[218 * 640 + 121], 0xFFFFFFu); // the pause plate's rim
    EXPECT_EQ(screen[222 * 640 + 125], 0x000000u);
}

// Creating the window forgets whatever the tables held: nothing is loaded before it exists.
TEST_F(ShellRun, CreatingTheWindowEmptiesTheSpriteAndSoundTables) {
    static int stale;
    for (SpriteSlot& slot : g_sprites)
        slot.surface = reinterpret_cast<PlatformSurface*>(&stale);
    for (SoundBuffer*& entry : g_sounds)
        entry = reinterpret_cast<SoundBuffer*>(&stale);
    headless_fail_audio_open(true); // the run ends before anything could be loaded or released
    EXPECT_EQ(shell_run(), SHELL_FAILED);
    for (const SpriteSlot& slot : g_sprites)
        EXPECT_EQ(slot.surface, nullptr);
    for (SoundBuffer* entry : g_sounds)
        EXPECT_EQ(entry, nullptr);
}

} // namespace

// The timer (T) goes over the picture as it is shown: the back buffer keeps the game's frame.
// Its glyphs come from the font's slot, here a sheet of solid marks put there by the first tick
// (the start empties the sprite table).
TEST_F(ShellRun, TheTimerGoesOverTheShownPictureNeverIntoTheBackBuffer) {
    SpriteSlot& font = g_sprites[SPRITE_FONT];
    g_timer = TimerView{};
    g_timer.stage_shown = true;
    g_timer.ticks = 133;
    start(1000);
    headless_push_event_at(1010, PLATFORM_EVENT_TIMER); // on
    headless_push_event_at(1110, PLATFORM_EVENT_TIMER); // off again
    headless_push_event_at(1210, PLATFORM_EVENT_ESCAPE);
    std::vector<std::pair<bool, bool>> marked; // (on the screen, in the back buffer), a tick
    g_tick_look = [&marked, &font] {
        if (!font.surface) {
            font.surface = surface_create(300, 120);
            std::fill(font.surface->pixels, font.surface->pixels + font.surface->pitch * 120, MARK);
        }
        int32_t pitch = 0;
        const uint8_t* back = back_buffer_pixels(&pitch);
        // The last digit of "6.65" ends at the right edge, on the first line.
        const int x = 620, y = 20;
        marked.push_back(
            {headless_screen_pixels()[y * 640 + x] == 0xFF0000u, back[y * pitch + x] == MARK});
    };
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    g_tick_look = nullptr;
    release_sprite(&font);
    g_timer = TimerView{};
    // Each tick sees the frame the tick before presented.
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[1], std::make_pair(true, false));
    EXPECT_EQ(marked[2], std::make_pair(true, false));
    EXPECT_EQ(marked[3], std::make_pair(false, false));
}

// What a tick's hooks set is on that tick's own frame: a replay's last frame shows the time its
// last tick made, not the tick's before. Here the hook after each tick shows the timer on odd
// ticks only. The hook for what the frame need not wait for (the records' writes) comes once
// the frame is on the screen.
TEST_F(ShellRun, TheHooksOfATickAreOnItsOwnFrame) {
    SpriteSlot& font = g_sprites[SPRITE_FONT];
    g_timer = TimerView{};
    g_timer.shown = true;
    g_timer.ticks = 133;
    static int hooked;
    hooked = 0;
    static std::vector<bool> shown; // the timer on the screen as each tick's last hook comes
    shown.clear();
    shell_set_tick_hooks(
        {nullptr, [](const TickInput&, TaskFn, TaskFn) { g_timer.stage_shown = ++hooked % 2 == 1; },
         [] { shown.push_back(headless_screen_pixels()[20 * 640 + 620] == 0xFF0000u); }, nullptr});
    start(1000);
    headless_push_event_at(1210, PLATFORM_EVENT_ESCAPE);
    std::vector<bool> marked; // the timer on the frame the tick before presented
    g_tick_look = [&marked, &font] {
        if (!font.surface) {
            font.surface = surface_create(300, 120);
            std::fill(font.surface->pixels, font.surface->pixels + font.surface->pitch * 120, MARK);
        }
        marked.push_back(headless_screen_pixels()[20 * 640 + 620] == 0xFF0000u);
    };
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    g_tick_look = nullptr;
    shell_set_tick_hooks({});
    release_sprite(&font);
    g_timer = TimerView{};
    // Ticks 1 to 4; tick n sees the frame of tick n - 1.
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}
