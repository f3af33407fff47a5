// Fixtures for the game's tasks: a stage put together by hand for the player, balloon and HUD,
// and whole games run tick by tick through game_tick on the headless backend. Both draw into
// the headless display with pictures whose pixels name what they are (a digit, a glyph, a
// READY or GO half, a burst cell), and load short sounds whose plays the sound log records.
#pragma once

#include "test_display_fixture.h"
#include "test_sound_files.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/balloon.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "game/keys.h"
#include "game/phase_wait.h"
#include "game/player.h"
#include "game/popup.h"
#include "game/root.h"
#include "game/screen_layout.h"
#include "game/shot.h"
#include "game/task_records.h"
#include "game/title.h"
#include "media/font_layout.h"
#include "platform/headless/headless.h"
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Palette indices the test pictures are drawn in (the test palette has a distinct colour for
// each, and magenta at TEST_MAGENTA for the transparent parts).
constexpr uint8_t DIGIT_MARK = 10;     // digit d of the digit strip is 10 + d
constexpr uint8_t READY_MARK = 30;     // the READY half of the ready picture
constexpr uint8_t GO_MARK = 31;        // its GO half
constexpr uint8_t BALLOON_MARK = 60;   // balloon cell k (0 intact, 1 and 2 burst) is 60 + k
constexpr uint8_t GLYPH_MARK = 100;    // glyph g of the font is 100 + g
constexpr uint8_t FRAME_MARK = 140;    // the frame cell for aim a is 140 + a
constexpr uint8_t TITLE_SET_MARK = 20; // any other title picture in slot s is 20 + s
constexpr uint8_t STAGE_SET_MARK = 40; // any other stage picture in slot s is 40 + s

// The picture files of both sets, each pixel naming its part as above.
inline void write_test_pictures(const std::filesystem::path& bmp) {
    const std::vector<Rgb> palette = test_palette();
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((bmp / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    auto solid = [&](const char* name, int w, int h, uint8_t mark) {
        write(name, bmp_8bit(w, h, palette, [mark](int, int) { return mark; }));
    };
    write("palette.bmp", palette_file(palette));
    write("font.bmp", bmp_8bit(300, 120, palette, [](int x, int y) {
              return (uint8_t)(GLYPH_MARK + (y / 30) * 10 + x / 30);
          }));
    solid("back_top.bmp", 320, 240, TITLE_SET_MARK + 1);
    solid("title.bmp", 295, 41, TITLE_SET_MARK + 2);
    solid("game_start.bmp", 232, 100, TITLE_SET_MARK + 3);
    solid("cursor.bmp", 16, 16, TITLE_SET_MARK + 4);
    solid("Ver.bmp", 114, 27, TITLE_SET_MARK + 5);

    solid("stage_label.bmp", 380, 126, STAGE_SET_MARK + 1);
    solid("back.bmp", 40, 40, STAGE_SET_MARK + 2);
    solid("block.bmp", 48, 48, STAGE_SET_MARK + 3);
    solid("needle.bmp", 48, 48, STAGE_SET_MARK + 4);
    solid("one_up.bmp", 48, 48, STAGE_SET_MARK + 5);
    solid("iblock.bmp", 48, 48, STAGE_SET_MARK + 6);
    write("font_n.bmp",
          bmp_8bit(400, 54, palette, [](int x, int) { return (uint8_t)(DIGIT_MARK + x / 40); }));
    write("ready.bmp",
          bmp_8bit(227, 120, palette, [](int, int y) { return y < 63 ? READY_MARK : GO_MARK; }));
    write("frame.bmp", bmp_8bit(192, 432, palette, [](int x, int y) {
              return (uint8_t)(FRAME_MARK + (x / 48) * 9 + y / 48);
          }));
    write("balloon.bmp", bmp_8bit(40, 136, palette, [](int, int y) {
              return y % 48 < 40 ? (uint8_t)(BALLOON_MARK + y / 48) : (uint8_t)TEST_MAGENTA;
          }));
    solid("ball.bmp", 8, 8, STAGE_SET_MARK + 11);
    solid("Goal.bmp", 48, 240, STAGE_SET_MARK + 12);
    solid("ato.bmp", 230, 80, STAGE_SET_MARK + 13);
    solid("rest_chance.bmp", 100, 45, STAGE_SET_MARK + 14);
    solid("ho_dai.bmp", 48, 48, STAGE_SET_MARK + 15);
}

inline void write_test_sounds(const std::filesystem::path& sound) {
    const std::string bytes = wav::mono16(std::vector<int16_t>(64, 1000));
    for (int n = 0; n < SOUND_COUNT; ++n) {
        std::string name = "sound_0" + std::to_string(n) + ".wav";
        FILE* f = std::fopen((sound / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The large digits drawn from at on, as text; '-' where no digit is drawn.
inline std::string digits_at(ScreenPoint at, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        int v = back(at.x + 40 * i + 20, at.y + 27) - DIGIT_MARK;
        s += v >= 0 && v <= 9 ? (char)('0' + v) : '-';
    }
    return s;
}

inline std::string time_digits() {
    return digits_at(TIME_DIGITS_AT, 3);
}
inline std::string lives_digits() {
    return digits_at(LIVES_DIGITS_AT, 2);
}

// The text drawn at (x, y) as the font shows it; a space where a cell is blank.
inline std::string text_at(int x, int y, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
        int g = back(x + FONT_CELL * i + FONT_CELL / 2, y + FONT_CELL / 2) - GLYPH_MARK;
        s += g >= 0 && g < (int)sizeof FONT_GLYPHS - 1 ? FONT_GLYPHS[g] : ' ';
    }
    return s;
}

// A banner's word across the middle of the screen.
inline std::string word_at(int x, int length) {
    return text_at(x, BANNER_Y, length);
}

// Back to program start for everything the game keeps for the whole run.
inline void reset_run_state() {
    headless_reset();
    headless_display_reset();
    headless_audio_reset();
    game_state_reset();
    task_pool_reset();
    sound_log_clear();
}

// How often the sound log holds the operation on sound id since it was last cleared.
inline int sound_ops(int id, int op) {
    int count = 0, n = 0;
    const SoundEvent* log = sound_log(&count);
    for (int i = 0; i < count; ++i)
        if (log[i].id == id && log[i].op == op) ++n;
    return n;
}

inline int count_tasks(TaskFn update) {
    int n = 0;
    for (const Task& t : g_task_pool.slots)
        if (t.status == TASK_ACTIVE && t.update == update) ++n;
    return n;
}

inline Task* find_task(TaskFn update) {
    for (Task& t : g_task_pool.slots)
        if (t.status == TASK_ACTIVE && t.update == update) return &t;
    return nullptr;
}

// Takes every free slot of the pool with an idle task.
inline void fill_pool() {
    while (task_create(idle, nullptr, PRIORITY_ENEMY)) {
    }
}

// A folder with bmp, sound and stage, made fresh for each test and entered while it runs.
class DataFolder {
  public:
    void create() {
        std::string name = ::testing::TempDir() + "skyframe-game-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        std::filesystem::create_directories(dir_ / "bmp");
        std::filesystem::create_directories(dir_ / "sound");
        std::filesystem::create_directories(dir_ / "stage");
        write_test_pictures(dir_ / "bmp");
        write_test_sounds(dir_ / "sound");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void remove() {
        if (dir_.empty()) return;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        dir_.clear();
    }
    void write_stage(int stage, const std::string& text) const {
        char name[16];
        std::snprintf(name, sizeof name, "stage%02d.std", stage);
        FILE* f = std::fopen((dir_ / "stage" / name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    void remove_stage(int stage) const {
        char name[16];
        std::snprintf(name, sizeof name, "stage%02d.std", stage);
        std::filesystem::remove(dir_ / "stage" / name);
    }

  private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// A stage in play put together by hand: the root (idle, so nothing reacts to outcomes), the
// player, the map (idle: the camera stays where a test puts it) and the HUD, all owned by the
// root, with the pictures and sounds of both sets loaded.
class PlayFixture : public ::testing::Test {
  protected:
    static constexpr uint32_t START_TICK = 100000;

    void SetUp() override {
        reset_run_state();
        data_.create();
        ASSERT_TRUE(display_init());
        ASSERT_TRUE(sound_init());
        ASSERT_TRUE(load_palette("bmp\\palette.bmp"));
        for (int slot = 0; slot < TITLE_SPRITE_COUNT; ++slot)
            ASSERT_TRUE(load_sprite(&g_sprites[slot], title_sprite_files[slot]));
        for (int slot = 1; slot < STAGE_SPRITE_COUNT; ++slot)
            ASSERT_TRUE(load_sprite(&g_sprites[slot], stage_sprite_files[slot]));
        for (int n = 0; n < SOUND_COUNT; ++n)
            ASSERT_TRUE(load_wave(&g_sounds[n], sound_files[n]));
        headless_set_tick_count(START_TICK);

        root_ = task_create(idle, nullptr, PRIORITY_ROOT);
        player_ = owned(player_control, PRIORITY_PLAYER);
        map_ = owned(idle, PRIORITY_MAP);
        game()->stage = 1;
        game()->lives = 5;
        game()->time_limit = 60;
        game()->phase = PHASE_PLAY;
        game()->phase_tick = START_TICK;
        game()->player_task = player_;
        game()->map_task = map_;
        set_map({"............"});
    }
    void TearDown() override {
        game_shutdown();
        sound_shutdown();
        display_shutdown();
        data_.remove();
    }

    Task* owned(TaskFn update, int32_t priority) {
        Task* t = task_create(update, nullptr, priority);
        t->owner = root_;
        return t;
    }

    GameRecord* game() { return root_game(root_); }
    PlayerRecord* player() { return record_of<PlayerRecord>(player_); }
    MapRecord* map() { return record_of<MapRecord>(map_); }

    // Rows of tiles as text, as the stage loader leaves them: '.' empty, '#' block, '^' needle,
    // 'G' goal (its centre recorded), '+' one-up (its corner recorded).
    void set_map(const std::vector<std::string>& rows) {
        MapRecord* m = map();
        m->width = (int32_t)rows[0].size();
        m->height = (int32_t)rows.size();
        tiles_.assign((size_t)m->width * m->height, TILE_EMPTY);
        m->one_up_x = m->one_up_y = m->goal_x = m->goal_y = 0;
        for (int r = 0; r < m->height; ++r)
            for (int c = 0; c < m->width; ++c) {
                int32_t& tile = tiles_[(size_t)r * m->width + c];
                switch (rows[r][c]) {
                case '#':
                    tile = TILE_BLOCK;
                    break;
                case '^':
                    tile = TILE_NEEDLE;
                    break;
                case 'G':
                    tile = TILE_GOAL;
                    m->goal_x = c * 48 + 24;
                    m->goal_y = r * 48 + 24;
                    break;
                case '+':
                    tile = TILE_ONE_UP;
                    m->one_up_x = c * 48;
                    m->one_up_y = r * 48;
                    break;
                default:
                    break;
                }
            }
        m->tiles = tiles_.data();
    }

    // An enemy with the given box, listed after the ones before.
    Task* add_enemy(int32_t x, int32_t y, int32_t w, int32_t h, int32_t harmful) {
        Task* t = owned(idle, PRIORITY_ENEMY);
        EnemyRecord* e = record_of<EnemyRecord>(t);
        e->x = x;
        e->y = y;
        e->w = w;
        e->h = h;
        e->harmful = harmful;
        enemies_.push_back(t);
        game()->enemies = enemies_.data();
        game()->enemy_count = (int32_t)enemies_.size();
        return t;
    }

    void place(float x, float y, float vx = 0.0f, float vy = 0.0f) {
        player()->x = x;
        player()->y = y;
        player()->vx = vx;
        player()->vy = vy;
    }

    // One playing tick of the player, a tick after the last.
    void step() {
        headless_advance(TICK_MS);
        player_control(player_);
    }

    Task* root_ = nullptr;
    Task* player_ = nullptr;
    Task* map_ = nullptr;
    std::vector<int32_t> tiles_;
    std::vector<Task*> enemies_;
    DataFolder data_;
};

// A closed 14 x 10 stage: the player starts in column 2 of row 7 and `below` names the tile
// right under the start ('.', '^' needle or 'G' goal). The balloon sinks onto it by itself.
inline std::string sinking_stage(int seconds, char below) {
    std::vector<std::string> rows = {
        "##############", "#............#", "#............#", "#............#", "#............#",
        "#............#", "#............#", "#.S..........#", "#............#", "##############",
    };
    rows[8][2] = below;
    std::string text = "stat " + std::to_string(seconds) + ",14,10\ncsdt\n";
    for (const std::string& row : rows) {
        for (char c : row) {
            int v = c == '#' ? 1 : c == '^' ? 2 : c == 'S' ? 3 : c == 'G' ? 4 : 0;
            text += std::to_string(v) + ",";
        }
        text += "\n";
    }
    return text + "enec 0,\nexit\n";
}

// Whole games through game_tick: each tick advances the clock, then runs as the frame loop runs it.
class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_run_state();
        data_.create();
        ASSERT_TRUE(display_init());
        ASSERT_TRUE(sound_init());
        headless_set_tick_count(1000);
    }
    void TearDown() override {
        game_shutdown();
        sound_shutdown();
        display_shutdown();
        data_.remove();
        g_tasks_started = false;
    }

    void tick(uint32_t ms = TICK_MS) {
        headless_advance(ms);
        sound_log_clear();
        game_tick();
    }

    // Ticks until the root task is in the state, at most max_ticks; false if it never gets there.
    bool run_until(TaskFn state, int max_ticks = 2000) {
        for (int i = 0; i < max_ticks; ++i) {
            if (root() && root()->update == state) return true;
            tick();
        }
        return root() && root()->update == state;
    }

    Task* root() {
        for (Task& t : g_task_pool.slots)
            if (t.status == TASK_ACTIVE && t.priority == PRIORITY_ROOT) return &t;
        return nullptr;
    }
    GameRecord* game() { return root_game(root()); }
    PlayerRecord* player() { return record_of<PlayerRecord>(game()->player_task); }

    // From program start to the first tick of stage 1's intro, with a fresh Space press.
    void start_game() {
        tick(); // title_setup
        headless_set_key(KEY_SPACE, true);
        tick(); // title_wait sees the press
        headless_set_key(KEY_SPACE, false);
        ASSERT_EQ(root()->update, stage_setup);
    }

    // On the title with Space still held from before: release it, then press it afresh.
    void press_space_again() {
        headless_set_key(KEY_SPACE, false);
        tick(); // released
        tick(); // up
        headless_set_key(KEY_SPACE, true);
        tick();
    }

    // A game on a stage 1 of 60 seconds that sinking_stage makes with `below` under the start.
    void start_sinking_game(char below) {
        data_.write_stage(1, sinking_stage(60, below));
        start_game();
    }

    DataFolder data_;
};
