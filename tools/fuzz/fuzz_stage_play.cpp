// libFuzzer target: any text as stage 1, loaded by the game's own stage_load and then played:
// the intro and the countdown are skipped over by the clock, and 200 ticks of play follow with
// the real player, map, enemy, ball, balloon and HUD tasks, the display open, the shipped
// pictures in their slots and a fixed pattern of keys that turns, fires and continues after a
// miss, until the game is over. So contacts, drawing and the enemies' scripts all meet the file's
// values. Every 50th tick is drawn (and only that one cleared): the pixel loops under the
// sanitizers would otherwise take nearly all the time.
//
// A stage larger than the game can show is loaded but not played: an enemy list longer than the
// task pool (the entries past it get no task, so nothing moves or draws them; every contact of
// every tick still walks them all, seconds under the sanitizers for a million), or a map of more
// than 256 x 256 tiles. The stage target fuzzes the loader on stages of any size.
#include "fuzz_files.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/player.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/tick_clock.h"
#include "tasks/tasks.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int PLAY_TICKS = 200;
constexpr int64_t PLAY_MAX_TILES = 256 * 256;

// A data folder of the shipped pictures and sounds with the input as its stage file.
void enter_scratch_data() {
    const fs::path dir = fuzz_scratch_dir();
    fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "bmp", dir / "bmp");
    fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "sound", dir / "sound");
    fs::create_directory(dir / "stage");
    if (chdir(dir.c_str()) != 0) std::abort();
}

// Up for a while, then Down, Space every ninth tick: the balloon flies about and shoots.
void set_keys(int tick) {
    headless_set_key(KEY_UP, tick % 60 < 20);
    headless_set_key(KEY_DOWN, tick % 60 >= 40);
    headless_set_key(KEY_SPACE, tick % 9 < 2);
}

bool too_large_to_play(const GameRecord* game) {
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    return game->enemy_count > TASK_SLOTS || (int64_t)map->width * map->height > PLAY_MAX_TILES;
}

bool waiting_seconds(TaskFn state) {
    return state == stage_intro || state == ready_countdown || state == stage_clear_wait ||
           state == miss_wait || state == game_over_wait;
}

} // namespace

// Every block an input allocates is freed by its end, and the next input starts the game
// afresh: no block freed in one input is used in another. So AddressSanitizer need hold freed
// blocks (256 MB of them by default, most of the target's memory) only for as long as one input
// frees: at most a million tiles, a million list entries and a million script entries, under
// 32 MB. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_data();
    fuzz_open_devices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_write_input("stage/stage01.std", data, size);
    task_pool_reset();
    g_countdown = CountdownFlags{};
    g_player_keys = PlayerKeys{};
    headless_set_tick_count(SCRIPTED_CLOCK_START);
    Task* root = task_create(stage_load, free_enemy_list, PRIORITY_ROOT);
    GameRecord* game = root_game(root);
    game->stage = 1;
    game->lives = 5;
    int played = 0;
    for (int tick = 0; played < PLAY_TICKS && tick < 4 * PLAY_TICKS; ++tick) {
        // The banners and the intro wait whole seconds: those pass in one step.
        headless_advance(waiting_seconds(root->update) ? 1000 : TICK_MS);
        set_keys(tick);
        g_draw_frames = tick % 50 == 0;
        if (g_draw_frames) clear_back_buffer();
        task_run_tick();
        if (game->phase == PHASE_PLAY) ++played;
        // A file that cannot be a stage leaves the intro up for good; after the game is over the
        // title loads its pictures and every sound, none of it the stage's.
        if (root->update == stage_read || root->update == title_setup ||
            (tick == 0 && too_large_to_play(game)))
            break;
    }
    shutdown_tasks(PRIORITY_ROOT);
    return 0;
}
