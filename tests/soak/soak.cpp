// skyframe-soak [--ticks N] [--seed S]: the game on the headless backend, ticked as the frame
// loop ticks it, with random keys held for random spans: Space starts games and continues
// after misses, Up and Down turn, Space fires. Each game starts at the next stage of 1 to 15
// in turn, after a first tour that starts each stage once. After every tick the run list must
// hold: every slot in use appears in it once, priorities never decrease along it, the live
// count is its length, at most 512 tasks live, the root among them. The peak resident memory
// after the first 10,000 ticks may grow by at most 1 MiB to the end. Every sixteenth tick is
// drawn. Prints the figures; exits 1 on a failure.
#include "display/display.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

// Freed blocks wait in AddressSanitizer's quarantine (256 MiB by default) and count as resident:
// a small one keeps use-after-free checks and lets the memory figure mean the game's own.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1";
}

namespace {

constexpr uint64_t SETTLE_TICKS = 10000;
constexpr long ALLOWED_GROWTH_KB = 1024;

long peak_rss_kb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

// Null when the run list is sound, else what is wrong with it.
const char* run_list_fault() {
    static bool listed[TASK_SLOTS];
    std::memset(listed, 0, sizeof listed);
    int32_t length = 0;
    int32_t last_priority = INT32_MIN;
    bool root = false;
    const Task* prev = nullptr;
    for (const Task* t = g_task_pool.head; t; t = t->next) {
        const ptrdiff_t slot = t - g_task_pool.slots;
        if (slot < 0 || slot >= TASK_SLOTS) return "a task outside the pool is listed";
        if (listed[slot]) return "a slot appears twice in the run list";
        listed[slot] = true;
        if (++length > TASK_SLOTS) return "more than 512 tasks are listed";
        if (t->status == TASK_FREE) return "a free slot is listed";
        if (t->prev != prev) return "a task's back link is wrong";
        if (t->priority < last_priority) return "priorities decrease along the run list";
        last_priority = t->priority;
        if (t->priority == PRIORITY_ROOT && t->status == TASK_ACTIVE) root = true;
        prev = t;
    }
    for (int i = 0; i < TASK_SLOTS; ++i)
        if (g_task_pool.slots[i].status != TASK_FREE && !listed[i])
            return "a slot in use is missing from the run list";
    if (length != g_task_pool.live_count) return "the live count is not the run list's length";
    if (!root) return "the root task is missing";
    return nullptr;
}

// Keys held for random spans: presses and releases both happen, as a player's do.
struct RandomKeys {
    std::mt19937 random;
    bool down[3] = {};
    uint32_t left[3] = {};
    void next() {
        static const int keys[3] = {KEY_SPACE, KEY_UP, KEY_DOWN};
        for (int k = 0; k < 3; ++k) {
            if (left[k] == 0) {
                // Space is down a third of the time, a turn key a fifth.
                down[k] = random() % (k == 0 ? 3 : 5) == 0;
                left[k] = 1 + random() % 12;
            }
            --left[k];
            headless_set_key(keys[k], down[k]);
        }
    }
};

// One tick as the frame loop runs it, with only Space set as given.
void tick_with_space(bool space) {
    headless_advance(TICK_MS);
    headless_set_key(KEY_SPACE, space);
    headless_set_key(KEY_UP, false);
    headless_set_key(KEY_DOWN, false);
    g_draw_frames = true;
    game_tick();
}

// Each stage is started once and left at its intro, and the game goes back to program start:
// the memory measured after the first 10,000 ticks has then seen every stage's blocks (under
// AddressSanitizer each new size of block maps memory of its own). Returns the ticks it took.
uint64_t tour_the_stages() {
    uint64_t ticks = 0;
    for (int stage = 1; stage <= 15; ++stage) {
        for (bool space : {false, true, false}) {
            const TaskFn before = root_update();
            tick_with_space(space);
            apply_start_stage(before, root_update(), stage);
            ++ticks;
        }
        while (root_update() != stage_intro && ticks < 100 * (uint64_t)stage) {
            tick_with_space(false);
            ++ticks;
        }
        game_shutdown();
        g_tasks_started = false;
    }
    return ticks;
}

bool parse_number(const char* text, uint64_t* value) {
    char* end = nullptr;
    *value = std::strtoull(text, &end, 10);
    return *text && end && !*end;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t ticks = 1000000, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (has_value && !std::strcmp(argv[i], "--ticks") && parse_number(argv[i + 1], &ticks)) {
            ++i;
        } else if (has_value && !std::strcmp(argv[i], "--seed") &&
                   parse_number(argv[i + 1], &seed)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: skyframe-soak [--ticks N] [--seed S]\n");
            return 2;
        }
    }
    if (chdir(SKYFRAME_SOAK_DATA) != 0 || !display_init() || !sound_init()) {
        std::fprintf(stderr, "skyframe-soak: cannot start in %s\n", SKYFRAME_SOAK_DATA);
        return 1;
    }
    RandomKeys keys{std::mt19937((uint32_t)seed)};
    int next_stage = 1;
    uint64_t games = 0, stages_started = 0;
    long settled_kb = -1;
    headless_set_tick_count(SCRIPTED_CLOCK_START);
    const uint64_t toured = tour_the_stages();
    for (uint64_t tick = toured + 1; tick <= ticks; ++tick) {
        headless_advance(TICK_MS);
        keys.next();
        const TaskFn before = root_update();
        g_draw_frames = tick % 16 == 0;
        game_tick();
        const TaskFn after = root_update();
        if (before == title_wait && after == stage_setup) {
            apply_start_stage(before, after, next_stage);
            next_stage = next_stage % 15 + 1;
            ++games;
        }
        if (before != stage_load && after == stage_load) ++stages_started;
        // The sound log only fills up; the frame loop's reader clears it every tick.
        sound_log_clear();
        if (const char* fault = run_list_fault()) {
            std::fprintf(stderr, "skyframe-soak: tick %llu: %s\n", (unsigned long long)tick, fault);
            return 1;
        }
        if (tick == SETTLE_TICKS) settled_kb = peak_rss_kb();
    }
    const long peak_kb = peak_rss_kb();
    game_shutdown();
    display_shutdown();
    sound_shutdown();
    std::printf("skyframe-soak: %llu ticks, %llu games, %llu stage attempts; peak RSS %ld KiB "
                "after %llu ticks, %ld KiB at the end\n",
                (unsigned long long)ticks, (unsigned long long)games,
                (unsigned long long)stages_started, settled_kb, (unsigned long long)SETTLE_TICKS,
                peak_kb);
    if (settled_kb >= 0 && peak_kb - settled_kb > ALLOWED_GROWTH_KB) {
        std::fprintf(stderr, "skyframe-soak: the peak RSS grew by %ld KiB, more than 1 MiB\n",
                     peak_kb - settled_kb);
        return 1;
    }
    return 0;
}
