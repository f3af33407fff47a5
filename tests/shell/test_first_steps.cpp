// The first steps taught on a first start: the real game in the shell's frame loop on the
// headless backend, in the shipped data folder, from the title's Space into stage 1.
#include "display/display.h"
#include "game/flow.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "run/stage_pack.h"
#include "shell/first_steps.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The player's own keys, as the desktop's backend would name them.
std::string own_names(int action) {
    const char* const names[KEY_ACTIONS] = {"W", "S", "Left Shift, Z", "P, Pause", "M"};
    return names[action];
}

// What each tick of play left: the lines up, and the white of the first line's plate rim on the
// shown picture and in the game's own frame.
struct Seen {
    std::vector<std::string> lines;
    int rim_on_screen, rim_in_frame;
};
std::vector<Seen> g_seen;
// Ticks of the run and of stage 1's play so far.
int g_ticks, g_play_ticks;

int white_rim(bool in_frame) {
    int32_t pitch = 0;
    const uint8_t* frame = back_buffer_pixels(&pitch);
    const uint32_t* screen = headless_screen_pixels();
    int most = 0;
    // The lines go below the middle, or above it when the balloon is there.
    for (int row : {300 - 25 + 4, 74 - 25 + 4}) {
        int white = 0;
        for (int x = 120; x < 520; ++x)
            white += in_frame ? frame[row * pitch + x] == 255 : screen[row * 640 + x] == 0xFFFFFFu;
        most = std::max(most, white);
    }
    return most;
}

// Space taps start the game from the title; in play, ticks 10, 20 and 30 turn, fire and fire
// again, and tick 40 ends the run.
void look(const TickInput& input, TaskFn before, TaskFn after) {
    records_session_tick(input, before, after);
    const RecordKeeper& k = g_records.keeper;
    // Tapped, one tick down and two up: a press the title takes whatever state the last run
    // left its key in.
    ++g_ticks;
    headless_set_key(KEY_SPACE, after == title_wait && g_ticks % 3 == 0);
    // A run that never gets there ends all the same, and fails.
    if (g_ticks == 2000) headless_push_event(PLATFORM_EVENT_ESCAPE);
    if (!k.play_start || k.stage != 1) return;
    ++g_play_ticks;
    std::string lines[3];
    const int n = first_steps_lines(lines, own_names);
    g_seen.push_back(
        {std::vector<std::string>(lines, lines + n), white_rim(false), white_rim(true)});
    headless_set_key(KEY_UP, g_play_ticks == 10);
    headless_set_key(KEY_SPACE, g_play_ticks == 20 || g_play_ticks == 30);
    if (g_play_ticks == 40) headless_push_event(PLATFORM_EVENT_ESCAPE);
}

class FirstStepsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(SKYFRAME_DATA_DIR);
        ShellTickHooks hooks{};
        hooks.after = look;
        shell_set_tick_hooks(hooks);
        shell_set_controls({own_names, nullptr, nullptr, nullptr});
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        g_seen.clear();
        g_ticks = g_play_ticks = 0;
        std::string error;
        ASSERT_TRUE(use_shipped_set(SET_CLASSIC, &error)) << error;
        records_session_start("", "", 0, true);
        stage_choice_start("", "", false);
        headless_set_tick_count(1000);
    }
    void TearDown() override {
        shell_set_tick_hooks({});
        shell_set_controls({});
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        fs::current_path(home_);
    }
    fs::path home_;
};

// Each line stays up until the player has done it once, in the words of the controls used
// last: the player's own key names, or a pad's buttons once a pad was used. Drawn on the shown
// picture, never into the game's frame.
TEST_F(FirstStepsRun, EachLineGoesOnceDoneInTheWordsOfTheControlsUsedLast) {
    struct Case {
        bool pad;
        const char* turn;
        const char* fire;
    };
    const Case cases[] = {
        {false, "W / S — TURN THE FRAME", "LEFT SHIFT — FIRE"},
        {true, "D-PAD — TURN THE FRAME", "A — FIRE"},
    };
    const std::string kick = "EACH SHOT KICKS YOU THE OTHER WAY";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad ? "pad" : "keys");
        TearDown();
        SetUp();
        PlatformEvent key;
        key.kind = PLATFORM_EVENT_KEY;
        key.pad = c.pad;
        headless_push_at(1000, key);
        EXPECT_EQ(shell_run(), SHELL_CLOSED);
        ASSERT_EQ(g_seen.size(), 40u);
        using Lines = std::vector<std::string>;
        // The keys set on play tick n are tick n + 1's, seen done from tick n + 2 on (g_seen[n]).
        EXPECT_EQ(g_seen[10].lines, (Lines{c.turn, c.fire, kick}));
        EXPECT_EQ(g_seen[11].lines, (Lines{c.fire, kick}));
        EXPECT_EQ(g_seen[21].lines, (Lines{kick}));
        EXPECT_EQ(g_seen[31].lines, (Lines{}));
        // The tick's frame is shown after the hooks: what tick n has up, tick n + 1 sees.
        EXPECT_GT(g_seen[6].rim_on_screen, 150);
        EXPECT_LT(g_seen[6].rim_in_frame, 150);
        EXPECT_LT(g_seen[35].rim_on_screen, 150);
    }
}

// Records with a clear in them: no first start, and no line at all; a clear during the run
// ends the lessons for good.
TEST_F(FirstStepsRun, NeverAfterTheFirstClear) {
    records_set(&g_records.store.records, g_records.store.hash)->stages[4].ticks = 300;
    first_steps_start();
    EXPECT_FALSE(g_first_steps.on);
    EXPECT_EQ(shell_run(), SHELL_CLOSED);
    ASSERT_EQ(g_seen.size(), 40u);
    for (const Seen& s : g_seen)
        EXPECT_TRUE(s.lines.empty());

    g_records.store.records = {};
    first_steps_start();
    EXPECT_TRUE(g_first_steps.on);
    g_records.last_clear = "stage 1 cleared in 6.65 s on tick 296";
    first_steps_tick(TickInput{0, 0});
    EXPECT_FALSE(g_first_steps.on);
}

} // namespace
