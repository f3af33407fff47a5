// libFuzzer target: any text as stage 1, loaded by the game's own stage_load and then played:
// the intro and the countdown are skipped over by the clock, and 300 ticks of play follow with
// the real player, map, enemy, ball, balloon and HUD tasks, the display open, the shipped
// pictures in their slots and a fixed pattern of keys that turns, fires and continues after a
// miss. So contacts, drawing and the enemies' scripts all meet the file's values. Every 30th
// tick is drawn: the pixel loops under the sanitizers would otherwise take nearly all the time.
#include "fuzz_files.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/player.h"
#include "game/records.h"
#include "platform/headless/headless.h"
#include "tasks/tasks.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int PLAY_TICKS = 300;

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

bool waiting_seconds(TaskFn state) {
    return state == stage_intro || state == ready_countdown || state == stage_clear_wait ||
           state == miss_wait || state == game_over_wait;
}

} // namespace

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
    headless_set_tick_count(1000000);
    Task* root = task_create(stage_load, free_enemy_list, PRIORITY_ROOT);
    GameRecord* game = record_of<GameRecord>(root);
    game->stage = 1;
    game->lives = 5;
    int played = 0;
    for (int tick = 0; played < PLAY_TICKS && tick < 4 * PLAY_TICKS; ++tick) {
        // The banners and the intro wait whole seconds: those pass in one step.
        headless_advance(waiting_seconds(root->update) ? 1000 : 50);
        set_keys(tick);
        g_draw_frames = tick % 30 == 0;
        clear_back_buffer();
        task_run_tick();
        if (game->phase == PHASE_PLAY) ++played;
        // A file that cannot be a stage leaves the intro up for good.
        if (root->update == stage_read) break;
    }
    shutdown_tasks(PRIORITY_ROOT);
    return 0;
}
