// The set of stages chosen on the title: the real game in the shell's frame loop on the headless
// backend, in the shipped data folder, with Left and Right sent as the window would send them.
#include "display/display.h"
#include "display/plate.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "run/stage_pack.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each tick left: the set in play, its records' hash and name, the root's state, and the
// white of the set line's plate on the shown picture and in the game's own frame.
struct Seen {
    std::string set, hash, records_name;
    bool title;
    int line_on_screen, line_in_frame;
};
std::vector<Seen> g_seen;

// The plate's white rim runs across the line's plate three rows below its top.
constexpr int RIM_ROW = SET_LINE_CENTRE_Y - 25 + 4;
int white_across(const uint32_t* screen, const uint8_t* frame, int32_t pitch, bool in_frame) {
    int white = 0;
    for (int x = 200; x < 440; ++x)
        white +=
            in_frame ? frame[RIM_ROW * pitch + x] == 255 : screen[RIM_ROW * 640 + x] == 0xFFFFFFu;
    return white;
}

void look(const TickInput&, TaskFn, TaskFn after) {
    int32_t pitch = 0;
    const uint8_t* frame = back_buffer_pixels(&pitch);
    // The overlay goes on the picture as it is shown, after the hooks: what a tick's frame has
    // is seen on the next tick's.
    g_seen.push_back({played_set_name(), g_records.store.hash, g_records.store.set_name,
                      after == title_wait,
                      white_across(headless_screen_pixels(), frame, pitch, false),
                      frame ? white_across(nullptr, frame, pitch, true) : 0});
}

class StageChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(SKYFRAME_DATA_DIR);
        ShellTickHooks hooks{};
        hooks.after = look;
        shell_set_tick_hooks(hooks);
        reset();
    }
    void TearDown() override {
        shell_set_tick_hooks({});
        reset();
        fs::current_path(home_);
    }
    // A fresh program: the game's own stages, no task, the first tick still to come.
    void reset() {
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        g_seen.clear();
        std::string error;
        ASSERT_TRUE(use_shipped_set(SET_CLASSIC, &error)) << error;
    }
    // Runs the game from 1000 ms with the events queued, and gives what each tick left.
    void run(bool choosable) {
        records_session_start("", "", 0, true);
        stage_choice_start("", "", choosable);
        headless_set_tick_count(1000);
        EXPECT_EQ(shell_run(), SHELL_CLOSED);
    }
    fs::path home_;
};

TEST_F(StageChoice, LeftAndRightOnTheTitleTurnToTheOtherShippedSetAndItsRecords) {
    const std::string classic = stage_set_hash("");
    headless_push_event_at(1100, PLATFORM_EVENT_RIGHT);
    headless_push_event_at(1300, PLATFORM_EVENT_LEFT);
    headless_push_event_at(1500, PLATFORM_EVENT_RIGHT);
    headless_push_event_at(1700, PLATFORM_EVENT_ESCAPE);
    run(true);
    // Each event comes before the next tick: ticks 2 to 5 play the expert pack, 6 to 9 the
    // game's own stages again, and then the expert pack.
    ASSERT_GT(g_seen.size(), 10u);
    const Seen& first = g_seen[0];
    const Seen& expert = g_seen[2];
    const Seen& back = g_seen[6];
    EXPECT_TRUE(first.title && expert.title && back.title);
    EXPECT_EQ(first.set, "classic");
    EXPECT_EQ(first.records_name, "classic");
    EXPECT_EQ(first.hash, classic);
    EXPECT_EQ(expert.set, "expert");
    EXPECT_EQ(expert.records_name, "expert");
    EXPECT_NE(expert.hash, classic);
    EXPECT_EQ(back.set, "classic");
    EXPECT_EQ(back.hash, classic);
    EXPECT_EQ(g_seen.back().set, "expert");
    EXPECT_EQ(g_stage_count, MAX_STAGES);
    // The line is on every picture shown of the title (the first tick sees none shown yet),
    // never in the game's own frame.
    for (size_t i = 1; i < g_seen.size(); ++i) {
        EXPECT_GT(g_seen[i].line_on_screen, 200) << i;
        EXPECT_LT(g_seen[i].line_in_frame, 100) << i;
    }
    EXPECT_EQ(records_table(g_records.store).rfind("stages: expert\nstage 01  ", 0), 0u)
        << records_table(g_records.store);
}

// Once a game has started, a pack of the player's own is in play or the run keeps no records of
// whole games, Left and Right change nothing.
TEST_F(StageChoice, TheSetStaysInAGameForYourOwnStagesAndWhenTheTitleMayNotChooseIt) {
    struct Case {
        const char* what;
        bool choosable, yours, start;
        const char* set;
    };
    const Case cases[] = {
        {"in a game", true, false, true, "classic"},
        {"your own stages", true, true, false, "yours (stage)"},
        {"a practice or a replay", false, false, false, "classic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        std::string error;
        if (c.yours) {
            ASSERT_TRUE(use_stage_pack("stage", &error)) << error;
        }
        if (c.start) headless_set_key(KEY_SPACE, true);
        headless_push_event_at(1300, PLATFORM_EVENT_RIGHT);
        headless_push_event_at(1500, PLATFORM_EVENT_ESCAPE);
        run(c.choosable);
        headless_set_key(KEY_SPACE, false);
        ASSERT_GT(g_seen.size(), 8u);
        EXPECT_EQ(g_seen.back().set, c.set);
        EXPECT_EQ(g_seen[8].title, !c.start);
    }
}

} // namespace
