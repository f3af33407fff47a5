// The game's speed: the shell's clock runs slower than the machine's, and a slowed run is tick
// for tick the run at full speed, only further apart in real time.
#include "display/display.h"
#include "platform/headless/headless.h"
#include "run/tick_clock.h"
#include "shell/game_speed.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The loop sleeps until speed_clock_real_when says; at that millisecond the game's clock must
// have got there, and one millisecond earlier not, or the loop would spin or wake late.
TEST(SpeedClock, TheWakeUpIsTheFirstMillisecondThere) {
    for (int speed : GAME_SPEEDS)
        for (uint32_t start : {0u, 1000u, 0xFFFFFF00u}) {
            SpeedClock clock;
            speed_clock_start(&clock, speed, start);
            for (uint32_t ahead = 1; ahead < 5000; ++ahead) {
                const uint32_t real = speed_clock_real_when(clock, clock.game_at + ahead);
                ASSERT_EQ(speed_clock_read(clock, real) - clock.game_at, ahead) << speed;
                ASSERT_LT(speed_clock_read(clock, real - 1) - clock.game_at, ahead) << speed;
            }
        }
}

TEST(SpeedClock, ANewSpeedGoesOnFromWhereTheClockStands) {
    SpeedClock clock;
    speed_clock_start(&clock, 100, 1000);
    EXPECT_EQ(speed_clock_read(clock, 1200), 1200u);
    speed_clock_set(&clock, 50, 1200);
    EXPECT_EQ(speed_clock_read(clock, 1200), 1200u);
    EXPECT_EQ(speed_clock_read(clock, 1400), 1300u);
    speed_clock_set(&clock, 100, 1400);
    EXPECT_EQ(speed_clock_read(clock, 1500), 1400u); // the lost 100 ms stay lost
}

TEST(GameSpeed, StepsDownByTenThenBackToFull) {
    std::vector<int> seen;
    int speed = 100;
    for (int i = 0; i < 7; ++i)
        seen.push_back(speed = next_game_speed(speed));
    EXPECT_EQ(seen, (std::vector<int>{90, 80, 70, 60, 50, 100, 90}));
    int parsed = 0;
    EXPECT_TRUE(parse_game_speed("50", &parsed));
    EXPECT_EQ(parsed, 50);
    for (const char* wrong : {"", "0", "55", "070", "100 ", "110", "40"})
        EXPECT_FALSE(parse_game_speed(wrong, &parsed)) << wrong;
}

// What each tick saw: the game's clock and the real one.
struct Seen {
    uint32_t game, real;
};
std::vector<Seen> g_seen;
// A test's own look at each tick, and the keys it sets for the next after tick n (1 the first).
std::function<void()> g_look;
std::function<void(size_t)> g_script;

void record_tick(Task*) {
    g_seen.push_back({platform_tick_count(), platform_clock()});
    if (g_look) g_look();
    if (g_script) g_script(g_seen.size());
}

class SpeedRun : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        task_pool_reset();
        g_tasks_started = true;
        g_seen.clear();
        g_look = nullptr;
        g_script = nullptr;
    }
    void TearDown() override {
        display_shutdown();
        sound_shutdown();
        task_pool_reset();
        g_tasks_started = false;
    }
    // Runs from real time 1000 at `speed` until the real time `quit_at`.
    void run(int speed, uint32_t quit_at,
             const std::vector<std::pair<uint32_t, PlatformEventKind>>& events = {}) {
        PlatformPreferences preferences = platform_preferences();
        preferences.speed = speed;
        platform_set_preferences(preferences);
        headless_set_tick_count(1000);
        task_create(record_tick, nullptr, 50);
        for (const auto& e : events)
            headless_push_event_at(e.first, e.second);
        headless_push_event_at(quit_at, PLATFORM_EVENT_ESCAPE);
        ASSERT_EQ(shell_run(), SHELL_CLOSED);
    }
};

std::vector<uint32_t> game_times() {
    std::vector<uint32_t> times;
    for (const Seen& s : g_seen)
        times.push_back(s.game);
    return times;
}

TEST_F(SpeedRun, EachSpeedRunsTheVeryTicksOfFullSpeedFurtherApart) {
    run(100, 1520);
    const std::vector<uint32_t> full = game_times();
    ASSERT_EQ(full.size(), 10u);
    for (int speed : GAME_SPEEDS) {
        TearDown();
        SetUp();
        // The same 520 ms of the game's clock, in real time.
        run(speed, 1000 + 52000 / speed);
        EXPECT_EQ(game_times(), full) << speed;
        for (size_t k = 0; k < g_seen.size(); ++k) {
            // Tick k+1 starts at the first real millisecond its 50 ms of game time are there.
            const uint32_t game_ms = (uint32_t)(k + 1) * TICK_MS;
            EXPECT_EQ(g_seen[k].real, 1000 + (game_ms * 100 + speed - 1) / speed)
                << speed << " tick " << k;
        }
    }
}

// S while paused: the speed steps and the game's clock goes on from where it stood.
TEST_F(SpeedRun, StepsWhilePausedAndNotDuringPlay) {
    run(100, 1430,
        {{1060, PLATFORM_EVENT_SPEED}, // during play: nothing
         {1110, PLATFORM_EVENT_PAUSE},
         {1200, PLATFORM_EVENT_SPEED},
         {1200, PLATFORM_EVENT_SPEED},
         {1300, PLATFORM_EVENT_RESUME}});
    EXPECT_EQ(platform_preferences().speed, 80);
    // The headless clock runs on through a pause: 100 % up to 1200, 80 % from there.
    ASSERT_EQ(g_seen.size(), 5u);
    EXPECT_EQ(g_seen[1].game, 1100u);
    EXPECT_EQ(g_seen[1].real, 1100u);
    EXPECT_EQ(g_seen[2].game, 1280u); // due all through the pause, run at its end
    EXPECT_EQ(g_seen[2].real, 1300u);
    EXPECT_EQ(g_seen[3].game, 1330u);
    EXPECT_EQ(g_seen[3].real, 1363u); // 50 ms of the game in 62.5 of real time, rounded up
    EXPECT_EQ(g_seen[4].game, 1380u);
    EXPECT_EQ(g_seen[4].real, 1425u);
}

// The line below the pause plate: with the desktop's options screen there at every speed, in
// the words of the controls used last; without it (the page) only while slowed, so a paused
// picture at full speed there stays as it was.
TEST_F(SpeedRun, ThePausedPictureSaysTheSpeedAndTheWayToTheOptions) {
    struct Case {
        int speed;
        bool stepped, options, shown;
    };
    for (const Case c : {Case{100, false, false, false}, Case{70, false, false, true},
                         Case{100, false, true, true}, Case{50, true, true, true}}) {
        TearDown();
        SetUp();
        ShellControls controls{};
        if (c.options) controls.menu_mode = [](bool) {};
        shell_set_controls(controls);
        set_palette_entry(255, 255, 255, 255);
        std::vector<std::pair<uint32_t, PlatformEventKind>> events = {{1060, PLATFORM_EVENT_PAUSE}};
        if (c.stepped) events.push_back({1070, PLATFORM_EVENT_SPEED}); // 50 back to 100
        run(c.speed, 1100, events);
        shell_set_controls({});
        const uint32_t* screen = headless_screen_pixels();
        int white = 0;
        for (int y = 420; y < 460; ++y)
            for (int x = 0; x < 640; ++x)
                white += screen[y * 640 + x] == 0xFFFFFFu;
        EXPECT_EQ(white > 0, c.shown) << c.speed << (c.options ? " with options" : "");
    }
    EXPECT_EQ(pause_line(70, false, true), "S — SPEED 70 %   O — OPTIONS");
    EXPECT_EQ(pause_line(100, true, true), "RB — SPEED 100 %   Y — OPTIONS");
    EXPECT_EQ(pause_line(70, false, false), "SPEED 70 % — S to change");
}

// fire = toggle: a press starts the firing, held on every tick after, until the next press;
// a key held across ticks is one press.
TEST_F(SpeedRun, ToggleFireHoldsSpaceFromOnePressToTheNext) {
    PlatformPreferences preferences = platform_preferences();
    preferences.fire_toggle = true;
    platform_set_preferences(preferences);
    std::vector<bool> space;
    g_look = [&space] { space.push_back(platform_key_down(KEY_SPACE)); };
    // Space down for ticks 2 and 3, up, down again for tick 6.
    g_script = [](size_t tick) {
        headless_set_key(KEY_SPACE, tick == 1 || tick == 2 || tick == 5);
    };
    run(100, 1000 + 8 * TICK_MS + 10);
    EXPECT_EQ(space, (std::vector<bool>{false, true, true, true, true, false, false, false}));
}

} // namespace
