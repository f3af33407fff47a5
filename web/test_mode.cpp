// The page's test mode (--script NAME.keys --clock MS, from the page's address): a key script
// from the replays in place of the player, on the headless backend's scripted clock. The clock
// starts at MS and goes on TICK_MS a tick (more at a speed the page's settings slowed), ticks
// run as fast as the page can, and every 50th frame is handed to the page for the test to
// compare with the simulator's. Its records are kept as in play.
#include "game_page.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "platform/whole_file.h"
#include "race_page.h"
#include "run/key_script.h"
#include "shell/shell.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int TEST_FRAME_EVERY = 50;
// Ticks run in one call of the test loop until this many milliseconds have passed, so the page
// still draws and answers the test between calls.
constexpr double TEST_SLICE_MS = 10;

struct TestRun {
    KeyScript script;
    KeyCursor cursor;
    uint32_t clock;
    uint64_t tick;
    std::vector<double> tick_ms; // each tick with its present, by the page's clock
};
TestRun g_test;

void test_finish(const char* error) {
    web_stop_frames();
    web_test_done((int)g_test.tick, error, g_test.tick_ms.data(), (int)g_test.tick_ms.size());
}

// The simulator's run, tick for tick: the script's keys and the clock TICK_MS on, then the
// frame loop's own step. Escape in a script is the close request the shell makes of it.
void test_frame() {
    const double slice_end = web_now_ms() + TEST_SLICE_MS;
    do {
        if (g_test.tick == g_test.script.total_ticks) return test_finish(nullptr);
        const uint8_t keys = next_keys(&g_test.cursor);
        ++g_test.tick;
        // TICK_MS on, or longer at a slower speed: the game's clock is the same either way.
        g_test.clock = shell_next_tick_at();
        web_set_scripted_clock(g_test.clock);
        web_set_scripted_keys(keys & (uint8_t)~KEY_BIT_ESCAPE);
        if (keys & KEY_BIT_ESCAPE) platform_post_close();
        if (!drain_events()) return test_finish(nullptr);
        const double start = web_now_ms();
        if (!shell_tick_if_due())
            return test_finish("the next tick was not due on the scripted clock");
        g_test.tick_ms.push_back(web_now_ms() - start);
        web_race_note((int)g_test.tick);
        if (g_test.tick % TEST_FRAME_EVERY == 0 && !web_test_frame((int)g_test.tick))
            return test_finish("nothing was presented");
    } while (web_now_ms() < slice_end);
}

// Only a plain name of a script among the replays: no folder, no way out of it.
bool is_script_name(const char* name) {
    const size_t n = std::strlen(name);
    if (n <= 5 || n > 64 || std::strcmp(name + n - 5, ".keys") != 0) return false;
    for (size_t i = 0; i < n - 5; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    }
    return true;
}

bool parse_clock(const char* text, uint32_t* clock) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!*text || *text < '0' || *text > '9' || *end || value > UINT32_MAX) return false;
    *clock = (uint32_t)value;
    return true;
}

// The script and the clock the address names; false with the reason in *error.
bool test_read(const char* name, const char* clock, std::string* error) {
    if (!is_script_name(name)) {
        *error = "the script must be NAME.keys of the replays";
        return false;
    }
    if (!parse_clock(clock, &g_test.clock)) {
        *error = "the clock must be whole milliseconds";
        return false;
    }
    std::string text, why;
    if (read_whole_file((std::string("replays/") + name).c_str(), &text, &why,
                        KEY_FILE_MAX_BYTES) != WHOLE_FILE_OK) {
        *error = std::string("no replay ") + name;
        return false;
    }
    return parse_key_script(text, &g_test.script, error);
}

// The test's setup; false with the reason in *error. The page's plate says it too (a game that
// did not start has shown its own).
bool test_start(const char* name, const char* clock, std::string* error) {
    if (!test_read(name, clock, error)) {
        platform_set_cause("%s", error->c_str());
        platform_message_box("The page's address asks for a test run it cannot make.", nullptr,
                             true);
        return false;
    }
    g_test.cursor = key_cursor(&g_test.script);
    g_test.tick_ms.reserve(g_test.script.total_ticks);
    web_set_scripted_clock(g_test.clock);
    web_set_scripted_keys(0);
    play_keeping_records(false, 0, 0); // the ghost and the keys shown as the address asks
    if (!shell_start()) {
        *error = "the game did not start";
        return false;
    }
    return true;
}

} // namespace

bool test_mode_start(const char* name, const char* clock) {
    std::string error;
    if (!test_start(name, clock, &error)) {
        web_test_done(0, error.c_str(), nullptr, 0);
        return false;
    }
    web_run_frames(test_frame);
    return true;
}
