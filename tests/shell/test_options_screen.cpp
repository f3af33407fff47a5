// The options screen driven as the window would drive it: the real game's title and a paused
// game on the headless backend, in the shipped data folder, each change written to a
// settings.ini of the test's own.
#include "display/display.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "run/stage_pack.h"
#include "shell/options_screen.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "tasks/tasks.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const DEFAULT_NAMES[KEY_ACTIONS] = {"Up", "Down", "Space", "P, Pause", "M"};
std::string names(int action) {
    const std::string& own = platform_preferences().keys[action];
    return own.empty() ? DEFAULT_NAMES[action] : own;
}
// The backend's check, as far as these tests need it: another action's key is refused.
bool rebind(const std::string keys[KEY_ACTIONS], int action, std::string* refused) {
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (a != action && keys[action] == names(a)) {
            *refused = "keys." + std::string(KEY_ACTION_NAMES[action]) + ": " + keys[action] +
                       " is " + KEY_ACTION_NAMES[a] + "'s key";
            return false;
        }
    return true;
}
bool g_menu_mode;

class OptionsScreenRun : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(SKYFRAME_DATA_DIR);
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        std::string error;
        ASSERT_TRUE(use_shipped_set(SET_CLASSIC, &error)) << error;
        records_session_start("", "", 0, true);
        stage_choice_start("", "", false);
        shell_set_controls({names, rebind, [](bool on) { g_menu_mode = on; }, nullptr});
        std::ofstream(path_) << "# my own note\nvolume = 80\n";
        PlatformPreferences p;
        p.volume = 80;
        platform_set_preferences(p);
        options_keep_in(path_);
        headless_set_tick_count(1000);
        ASSERT_TRUE(shell_start());
        // Onto the title.
        for (int i = 0; i < 5; ++i)
            tick();
        ASSERT_EQ(root_update(), title_wait);
    }
    void TearDown() override {
        event(PLATFORM_EVENT_CLOSE);
        options_keep_in("");
        shell_set_controls({});
        headless_reset();
        task_pool_reset();
        g_tasks_started = false;
        fs::current_path(home_);
    }
    bool tick() {
        headless_advance(50);
        return shell_tick_if_due();
    }
    void event(PlatformEventKind kind) {
        PlatformEvent e;
        e.kind = kind;
        shell_handle_event(e);
    }
    void menu(PlatformMenuKey key, const std::string& name = "", int times = 1) {
        for (int i = 0; i < times; ++i) {
            PlatformEvent e;
            e.kind = PLATFORM_EVENT_MENU;
            e.menu = key;
            e.key = name;
            shell_handle_event(e);
        }
    }
    std::string file() const {
        std::stringstream s;
        s << std::ifstream(path_).rdbuf();
        return s.str();
    }
    // Lines of the settings file, each whole.
    bool has(const std::string& line) const {
        std::string text = "\n", want = "\n";
        text += file();
        want.append(line).append("\n");
        return text.find(want) != std::string::npos;
    }
    // Of the shown picture, how much is black.
    static double black_share() {
        const uint32_t* screen = headless_screen_pixels();
        int black = 0;
        for (int i = 0; i < 640 * 480; ++i)
            black += screen[i] == 0;
        return black / (640.0 * 480.0);
    }

    ScratchData scratch_{"options-screen"};
    const std::string path_ = (scratch_.dir() / "settings.ini").string();
    fs::path home_;
};

int row_of(const std::string& label) {
    for (int row = 0; row < OPTION_ROWS; ++row)
        if (option_label(row) == label) return row;
    return -1;
}

// From the title: O opens it over the picture as shown (the game's frame untouched), the keys
// are the screen's and no tick runs; each change is in the file at once, beside the player's
// own lines; a new key is taken, or refused with the reason and the file as it was.
TEST_F(OptionsScreenRun, FromTheTitleEachChangeIsKeptAtOnce) {
    event(PLATFORM_EVENT_OPTIONS);
    ASSERT_TRUE(g_options.open);
    EXPECT_TRUE(g_menu_mode);
    EXPECT_GT(black_share(), 0.8);
    int32_t pitch = 0;
    const uint8_t* frame = back_buffer_pixels(&pitch);
    int frame_black = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            frame_black += frame[y * pitch + x] == 0;
    EXPECT_LT(frame_black, 640 * 480 / 2) << "the title's own frame stays as it was";
    EXPECT_FALSE(tick());

    menu(MENU_DOWN, "", row_of("SPEED"));
    menu(MENU_RIGHT);
    EXPECT_EQ(option_value(row_of("SPEED")), "90 %");
    EXPECT_EQ(platform_preferences().speed, 90);
    EXPECT_EQ(file().rfind("# my own note\nvolume = 80\n", 0), 0u) << file();
    EXPECT_TRUE(has("speed = 90")) << file();
    menu(MENU_LEFT);
    EXPECT_FALSE(has("speed = 90")) << "full speed again: no line";
    menu(MENU_DOWN, "", row_of("PALETTE") - row_of("SPEED"));
    menu(MENU_LEFT);
    EXPECT_TRUE(has("palette = safe")) << "round from the design's to the last";
    EXPECT_EQ(platform_preferences().palette, PALETTE_SAFE);
    menu(MENU_DOWN, "", row_of("TIMER") - row_of("PALETTE"));
    menu(MENU_OK);
    EXPECT_TRUE(g_timer.shown);
    EXPECT_TRUE(has("timer = true")) << file();
    menu(MENU_DOWN, "", row_of("TEXT SIZE") - row_of("TIMER"));
    menu(MENU_RIGHT);
    EXPECT_TRUE(has("text_scale = 2")) << file();

    // KEYS FIRE: Return waits for the key; Q is taken, Up (up's own) refused.
    menu(MENU_DOWN, "", row_of("KEYS FIRE") - row_of("TEXT SIZE"));
    menu(MENU_OK);
    EXPECT_EQ(g_options.binding, ACTION_FIRE);
    menu(MENU_NONE, "Q");
    EXPECT_EQ(g_options.binding, -1);
    EXPECT_TRUE(has("keys.fire = Q")) << file();
    EXPECT_EQ(option_value(row_of("KEYS FIRE")), "Q");
    menu(MENU_OK);
    menu(MENU_UP, "Up");
    EXPECT_EQ(g_options.status, "KEYS.FIRE: UP IS UP'S KEY");
    EXPECT_TRUE(has("keys.fire = Q")) << file();
    EXPECT_EQ(platform_preferences().keys[ACTION_FIRE], "Q");
    // A pad's B leaves the keys as they were.
    menu(MENU_OK);
    PlatformEvent back;
    back.kind = PLATFORM_EVENT_MENU;
    back.menu = MENU_BACK;
    back.pad = true;
    shell_handle_event(back);
    EXPECT_EQ(g_options.binding, -1);
    EXPECT_TRUE(g_options.open);

    // Going back: the keys are the game's again and the title ticks on.
    menu(MENU_BACK);
    EXPECT_FALSE(g_options.open);
    EXPECT_FALSE(g_menu_mode);
    EXPECT_TRUE(tick());
    EXPECT_LT(black_share(), 0.5);
}

// Only the title and a pause open it; back from it, the game is still paused.
TEST_F(OptionsScreenRun, InPlayOnlyWhilePaused) {
    headless_set_key(KEY_SPACE, true);
    tick();
    headless_set_key(KEY_SPACE, false);
    for (int i = 0; i < 5; ++i)
        tick();
    ASSERT_NE(root_update(), title_wait);
    event(PLATFORM_EVENT_OPTIONS);
    EXPECT_FALSE(g_options.open) << "not in play";
    event(PLATFORM_EVENT_PAUSE);
    event(PLATFORM_EVENT_OPTIONS);
    EXPECT_TRUE(g_options.open);
    event(PLATFORM_EVENT_SPEED);
    EXPECT_EQ(platform_preferences().speed, 100) << "S is the screen's key, not the pause's";
    menu(MENU_DOWN, "", OPTION_ROWS - 1); // BACK, the last row
    menu(MENU_OK);
    EXPECT_FALSE(g_options.open);
    EXPECT_FALSE(tick()) << "still paused";
    event(PLATFORM_EVENT_RESUME);
    EXPECT_TRUE(tick());
}

} // namespace
