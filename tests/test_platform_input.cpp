// The platform's side of a tick's input, shared by every backend: keys latched between ticks,
// the game's clock that stands still while paused, the input a host hands the platform for each
// tick, and the watcher that sees every message box.
#include "platform/headless/headless.h"
#include "platform/key_latch.h"
#include "platform/pause_clock.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

bool g_held[256];
bool held(int virtual_key) {
    return g_held[virtual_key];
}

class Latch : public ::testing::Test {
  protected:
    void SetUp() override {
        for (bool& h : g_held)
            h = false;
    }
    void press(int key) {
        g_held[key] = true;
        key_latch_press(&latch_, key);
    }
    void release(int key) { g_held[key] = false; }
    bool tick(int key) {
        key_latch_begin_tick(&latch_, held);
        return key_latch_down(&latch_, key);
    }
    KeyLatch latch_{};
};

// A 5 ms tap of Space between two ticks reads down at the next tick, then up.
TEST_F(Latch, ATapBetweenTwoTicksReadsDownOnceThenUp) {
    EXPECT_FALSE(tick(KEY_SPACE));
    press(KEY_SPACE);
    release(KEY_SPACE);
    EXPECT_TRUE(tick(KEY_SPACE));
    EXPECT_FALSE(tick(KEY_SPACE));
}

TEST_F(Latch, AHeldKeyReadsDownEveryTickUntilReleased) {
    press(KEY_UP);
    EXPECT_TRUE(tick(KEY_UP));
    EXPECT_TRUE(tick(KEY_UP));
    release(KEY_UP);
    EXPECT_FALSE(tick(KEY_UP));
}

// Released and pressed again between two ticks: still down, never a missed tick.
TEST_F(Latch, AReleaseAndNewPressBetweenTicksStaysDown) {
    press(KEY_DOWN);
    EXPECT_TRUE(tick(KEY_DOWN));
    release(KEY_DOWN);
    press(KEY_DOWN);
    EXPECT_TRUE(tick(KEY_DOWN));
}

// The keys of one tick hold for all its reads, whatever the keyboard does meanwhile.
TEST_F(Latch, EveryReadInATickAgreesAndKeysAreApart) {
    press(KEY_SPACE);
    release(KEY_SPACE);
    key_latch_begin_tick(&latch_, held);
    for (int read = 0; read < 3; ++read) {
        EXPECT_TRUE(key_latch_down(&latch_, KEY_SPACE));
        EXPECT_FALSE(key_latch_down(&latch_, KEY_UP));
    }
    key_latch_press(&latch_, 'A'); // not a key of the game
    EXPECT_FALSE(tick('A'));
}

TEST_F(Latch, TheBitsOfATickAreItsHeldKeysAndItsTaps) {
    press(KEY_UP);
    press(KEY_SPACE);
    release(KEY_SPACE);
    key_latch_begin_tick(&latch_, held);
    EXPECT_EQ(key_latch_bits(&latch_), KEY_BIT_UP | KEY_BIT_SPACE);
    press(KEY_ESCAPE);
    press(KEY_DOWN);
    release(KEY_UP);
    key_latch_begin_tick(&latch_, held);
    EXPECT_EQ(key_latch_bits(&latch_), KEY_BIT_DOWN | KEY_BIT_ESCAPE);
}

TEST_F(Latch, ForgottenTapsDoNotAct) {
    press(KEY_SPACE);
    release(KEY_SPACE);
    key_latch_forget(&latch_);
    EXPECT_FALSE(tick(KEY_SPACE));
}

TEST(PauseClock, StandsStillWhilePausedAndGoesOnFromThere) {
    PauseClock clock{};
    EXPECT_EQ(pause_clock_read(&clock, 1000), 1000u);
    pause_clock_pause(&clock, 1030);
    EXPECT_EQ(pause_clock_read(&clock, 1030), 1030u);
    EXPECT_EQ(pause_clock_read(&clock, 9000), 1030u);
    pause_clock_pause(&clock, 9500); // a second pause while paused changes nothing
    pause_clock_resume(&clock, 10030);
    EXPECT_EQ(pause_clock_read(&clock, 10030), 1030u);
    EXPECT_EQ(pause_clock_read(&clock, 10050), 1050u);
    pause_clock_resume(&clock, 10060); // not paused: nothing
    EXPECT_EQ(pause_clock_read(&clock, 10070), 1070u);
    // A second pause adds to the time taken out.
    pause_clock_pause(&clock, 10100);
    pause_clock_resume(&clock, 10600);
    EXPECT_EQ(pause_clock_read(&clock, 10650), 1150u);
}

// The counter wraps after 49.7 days; a pause across the wrap still takes out only its length.
TEST(PauseClock, APauseAcrossTheWrapOfTheCounter) {
    PauseClock clock{};
    pause_clock_pause(&clock, 0xFFFFFF00u);
    pause_clock_resume(&clock, 0x00000100u);
    EXPECT_EQ(pause_clock_read(&clock, 0x00000110u), 0xFFFFFF10u);
    EXPECT_EQ(pause_clock_read(&clock, 0x00000300u) - pause_clock_read(&clock, 0x00000110u),
              0x1F0u);
}

// A host's input is what the game reads during the tick, whatever the machine's clock and
// keyboard say; the machine's own input is what the frame loop hands on. (The headless
// machine's setters hand their input on at once, so they come first here.)
TEST(TickInput, TheGameReadsTheInputItWasHanded) {
    headless_reset();
    headless_set_tick_count(25);
    headless_set_key(KEY_UP, true);
    platform_begin_tick({1000, KEY_BIT_SPACE | KEY_BIT_ESCAPE});
    EXPECT_EQ(platform_tick_count(), 1000u);
    EXPECT_EQ(platform_clock(), 25u);
    struct Case {
        int key;
        bool down;
    };
    for (Case c : {Case{KEY_SPACE, true}, Case{KEY_ESCAPE, true}, Case{KEY_UP, false},
                   Case{KEY_DOWN, false}, Case{'A', false}})
        EXPECT_EQ(platform_key_down(c.key), c.down) << c.key;

    const TickInput machine = platform_read_input();
    EXPECT_EQ(machine.clock_ms, 25u);
    EXPECT_EQ(machine.keys, KEY_BIT_UP);
    platform_begin_tick(machine);
    EXPECT_TRUE(platform_key_down(KEY_UP));
    EXPECT_FALSE(platform_key_down(KEY_SPACE));
    headless_reset();
}

std::vector<std::pair<std::string, std::string>> g_watched;
void watch(const char* text, const char* caption) {
    g_watched.push_back({text, caption ? caption : "<none>"});
}

TEST(MessageBoxWatcher, SeesEveryBoxAsItIsShownUntilUnset) {
    headless_reset();
    g_watched.clear();
    platform_watch_message_boxes(watch);
    platform_message_box("first", "caption", true);
    platform_message_box("second", nullptr, false);
    platform_watch_message_boxes(nullptr);
    platform_message_box("unseen", "caption", true);
    EXPECT_EQ(g_watched, (std::vector<std::pair<std::string, std::string>>{{"first", "caption"},
                                                                           {"second", "<none>"}}));
    EXPECT_EQ(headless_message_boxes().size(), 3u);
    headless_reset();
}

} // namespace
