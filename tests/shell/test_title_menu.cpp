// The title's menu: the real game in the shell's frame loop on the headless backend, in the
// shipped data folder, its keys held and let go between ticks as a player would, with the
// records in a folder of the test's own. A Space on PLAY starts the game at once as it always
// did; PRACTICE plays the stage picked with Right; RECORDS holds the title while Space is held
// and until Escape; and the menu is on the shown picture, never in the game's own frame.
#include "display/display.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "records/records_store.h"
#include "run/stage_pack.h"
#include "shell/play_modes.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "shell/title_menu.h"
#include "tasks/tasks.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each tick left: the root's state, the stage, the practice's start stage, and whether the
// shown picture and the game's own frame differ.
struct Seen {
    TaskFn after;
    int stage;
    int start_stage;
    bool overlaid;
    std::string frame; // the game's own frame
};
std::vector<Seen> g_seen;
std::map<size_t, std::function<void()>> g_at; // after tick n (from 1): what the player does
ShellTickHooks g_mode;

bool shown_differs(const uint8_t* frame, int32_t pitch) {
    const uint32_t* screen = headless_screen_pixels();
    for (int y = 380; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const Rgb c = display_palette_entry(frame[y * pitch + x]);
            const uint32_t rgb =
                0xFF000000u | (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
            if ((screen[y * 640 + x] | 0xFF000000u) != rgb) return true;
        }
    return false;
}

void look(const TickInput& input, TaskFn before, TaskFn after) {
    g_mode.after(input, before, after);
    int32_t pitch = 0;
    const uint8_t* frame = back_buffer_pixels(&pitch);
    const GameRecord* game = live_root() ? root_game(live_root()) : nullptr;
    // What a tick's frame has is on the screen by the next tick.
    g_seen.push_back({after, game ? game->stage : 0, g_records.keeper.start_stage,
                      frame && shown_differs(frame, pitch),
                      frame ? std::string((const char*)frame, (size_t)pitch * 480) : ""});
    const auto at = g_at.find(g_seen.size());
    if (at != g_at.end()) at->second();
}

class TitleMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(SKYFRAME_DATA_DIR);
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        g_seen.clear();
        g_at.clear();
        std::string error;
        ASSERT_TRUE(use_shipped_set(SET_CLASSIC, &error)) << error;
        // Stages 1 to 3 reached.
        fs::create_directories(scratch_.dir() / "records");
        std::ofstream(scratch_.dir() / "records/records.ini")
            << "[stages " << stage_set_hash("")
            << "]\nreached = 1 2 3\nstage03 = 584 2027-01-01 0\n";
    }
    void TearDown() override {
        shell_set_tick_hooks({});
        title_menu_start(false);
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        fs::current_path(home_);
    }
    // The game from 1000 ms, the menu offered or not, until `ticks` have run.
    void run(bool offered, size_t ticks) {
        const std::string records = (scratch_.dir() / "records").string();
        records_session_start(records, "", 0, true);
        stage_choice_start(records, "", true);
        title_menu_start(offered);
        play_mode_play(0);
        g_mode = play_mode_hooks();
        ShellTickHooks hooks = g_mode;
        hooks.after = look;
        shell_set_tick_hooks(hooks);
        g_at[ticks] = [] { platform_post_close(); };
        headless_set_tick_count(1000);
        EXPECT_EQ(shell_run(), SHELL_CLOSED);
    }
    // Presses a key after tick n and lets it go after tick n + held.
    static void press(size_t n, int key, size_t held = 1) {
        g_at[n] = [key] { headless_set_key(key, true); };
        g_at[n + held] = [key] { headless_set_key(key, false); };
    }
    // The first tick (from 1) that set a stage up, 0 for none.
    static size_t first_setup() {
        for (size_t i = 0; i < g_seen.size(); ++i)
            if (g_seen[i].after == stage_setup) return i + 1;
        return 0;
    }
    ScratchData scratch_{"menu"};
    fs::path home_;
};

TEST_F(TitleMenu, SpaceOnPlayStartsTheGameOnTheSameTickAsWithoutTheMenu) {
    size_t plain = 0;
    std::string title;
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "menu" : "no menu");
        g_seen.clear();
        g_at.clear();
        task_pool_reset();
        g_tasks_started = false;
        press(20, KEY_SPACE, 3);
        run(offered, 60);
        const size_t setup = first_setup();
        ASSERT_NE(setup, 0u);
        if (!offered) plain = setup;
        EXPECT_EQ(setup, plain);
        EXPECT_EQ(g_seen[setup - 1].stage, 1);
        EXPECT_EQ(g_seen[setup - 1].start_stage, 0);
        // The menu is over the title's picture as shown, never in its frame: the title's frames
        // are the same with it and without it.
        EXPECT_TRUE(g_seen[10].overlaid);
        if (!offered) title = g_seen[10].frame;
        EXPECT_EQ(g_seen[10].frame, title);
        EXPECT_FALSE(g_seen[10].frame.empty());
    }
}

TEST_F(TitleMenu, PracticePlaysTheStagePickedAmongTheReached) {
    press(10, KEY_DOWN);
    // Right twice: stage 2, then 3; a third goes round past the unreached stages to 1, and Left
    // comes back to 3.
    g_at[13] = [] { title_menu_step(1); };
    g_at[14] = [] { title_menu_step(1); };
    g_at[15] = [] {
        title_menu_step(1);
        int chosen = -1;
        EXPECT_EQ(title_menu_lines(&chosen)[1], "PRACTICE: STAGE 01  NOT CLEARED");
        title_menu_step(-1);
        EXPECT_EQ(title_menu_lines(&chosen)[1], "PRACTICE: STAGE 03  29.20 GOLD");
        EXPECT_EQ(chosen, 1);
    };
    press(20, KEY_SPACE, 5);
    run(true, 80);
    const size_t setup = first_setup();
    ASSERT_NE(setup, 0u);
    EXPECT_EQ(g_seen.back().stage, 3);
    EXPECT_EQ(g_seen.back().start_stage, 3) << "the records keep a practice of stage 3";
}

// Escape and a pad's Back alone (the retry's event) each close the page, not the game.
TEST_F(TitleMenu, RecordsHoldTheTitleUntilEscapeAndThenPlayStartsAWholeGame) {
    for (PlatformEventKind back : {PLATFORM_EVENT_ESCAPE, PLATFORM_EVENT_RETRY}) {
        SCOPED_TRACE(back == PLATFORM_EVENT_ESCAPE ? "Escape" : "Back");
        g_seen.clear();
        g_at.clear();
        task_pool_reset();
        g_tasks_started = false;
        press(10, KEY_DOWN);
        press(12, KEY_DOWN);
        press(14, KEY_SPACE, 10); // held on: the page stays, the game does not start
        g_at[30] = [back] {
            int chosen = 0;
            const std::vector<std::string> lines = title_menu_lines(&chosen);
            EXPECT_EQ(chosen, -1);
            ASSERT_GE(lines.size(), 18u);
            EXPECT_EQ(lines[0], "STAGES: CLASSIC");
            EXPECT_EQ(lines[3], "STAGE 03   29.20 GOLD");
            EXPECT_EQ(lines[4], "STAGE 04  NOT REACHED");
            EXPECT_EQ(lines[16], "SUM OF BEST -");
            headless_push_event(back);
        };
        press(32, KEY_UP);
        press(34, KEY_UP);
        press(36, KEY_SPACE, 3);
        run(true, 80);
        const size_t setup = first_setup();
        EXPECT_EQ(setup, 37u);
        ASSERT_NE(setup, 0u);
        EXPECT_EQ(g_seen[setup - 1].start_stage, 0);
    }
}

// The set line is the menu's last entry: Space there (or Right) turns to the expert pack, and
// the title stays.
TEST_F(TitleMenu, TheSetOfStagesIsAnEntryOfTheMenu) {
    press(10, KEY_UP); // from PLAY round to the last entry
    press(12, KEY_SPACE, 3);
    g_at[20] = [] {
        int chosen = -1;
        const std::vector<std::string> lines = title_menu_lines(&chosen);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(chosen, 3);
        EXPECT_EQ(lines[3], "STAGES: EXPERT");
        EXPECT_EQ(played_set_name(), "expert");
    };
    run(true, 40);
    EXPECT_EQ(first_setup(), 0u) << "the Space on the set started no game";
}

} // namespace
