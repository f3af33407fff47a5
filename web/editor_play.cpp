// The stage editor's Play (index.html?play=editor): the stage the editor keeps in the page's
// storage is played under the number of the shipped stage it was opened from (else as stage 1),
// the title left at once (Space through the first three ticks, as the simulator's runs start),
// until Escape. The clock goes TICK_MS a tick from SCRIPTED_CLOCK_START as the simulator's does,
// ticking at the page's own pace, so the run, written down tick by tick as a key script, replays
// the same in skyframe-sim; the editor offers it for saving. The editor's proof, when the editor
// hands it over, races as the ghost.
#include "game/live_tasks.h"
#include "game/stage.h"
#include "game_page.h"
#include "page_bridge.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "platform/whole_file.h"
#include "race_page.h"
#include "records/ghost.h"
#include "run/key_script.h"
#include "run/tick_clock.h"
#include "shell/shell.h"

#include <string>

namespace {

constexpr uint64_t TITLE_TICKS = 3;
// A page held up this long (a hidden tab) starts its ticks afresh instead of catching up.
constexpr double LATE_MS = 250;

struct EditorPlay {
    KeyScript script;
    int stage = 1;
    uint32_t clock = SCRIPTED_CLOCK_START;
    double next_tick_ms = 0;
};
EditorPlay g_play;

// The editor's stage as the game's stage 1; false, with the page's plate saying why, when there
// is none to play.
bool write_stage() {
    std::string text;
    const int size = web_editor_stage(&text, MAX_STAGE_BYTES);
    if (size > MAX_STAGE_BYTES) {
        platform_set_cause("it is %d bytes; this page plays stages of up to %d bytes", size,
                           MAX_STAGE_BYTES);
        platform_message_box("The stage the editor keeps is too large for this page to play.",
                             nullptr, true);
        return false;
    }
    if (size < 0) {
        platform_message_box("The stage editor has no stage for this page to play.", nullptr, true);
        return false;
    }
    g_play.stage = web_editor_stage_number();
    const std::string path = "stage/" + stage_file_name(g_play.stage);
    std::string why;
    if (!write_whole_file(path.c_str(), text, &why)) {
        platform_set_cause("%s: %s", path.c_str(), why.c_str());
        platform_message_box("The editor's stage could not be handed to the game.", nullptr, true);
        return false;
    }
    return true;
}

// The keys the tick just run read (its input holds until the next tick begins); Escape ends
// the run and is not written down.
uint8_t tick_keys() {
    return (uint8_t)(platform_tick_keys() & ~KEY_BIT_ESCAPE);
}

void editor_frame() {
    web_audio_idle();
    if (web_plate_open()) return;
    if (!drain_events()) {
        web_stop_frames();
        std::string header = "skyframe stage editor: a run of the stage";
        if (g_play.stage != 1)
            header += " as stage " + std::to_string(g_play.stage) + "; replay with --start-stage " +
                      std::to_string(g_play.stage);
        web_editor_run_ended(format_key_script(g_play.script, header).c_str());
        web_show_play_again();
        return;
    }
    const double now = web_now_ms();
    if (now < g_play.next_tick_ms) return;
    // A tick's real time: TICK_MS, longer when the player slowed the game.
    const uint32_t next = shell_next_tick_at();
    const double period = (double)(next - g_play.clock);
    g_play.next_tick_ms =
        now - g_play.next_tick_ms > LATE_MS ? now + period : g_play.next_tick_ms + period;
    if (g_play.script.total_ticks == 0) web_send_space(true);
    // The clock goes on only for a tick that runs: none runs while the game is paused.
    web_set_paced_clock(next);
    const TaskFn before = root_update();
    if (!shell_tick_if_due()) {
        web_set_paced_clock(g_play.clock);
        return;
    }
    apply_start_stage(before, root_update(), g_play.stage);
    ghost_follow(before, root_update());
    web_race_frame();
    g_play.clock = next;
    append_tick(&g_play.script, tick_keys());
    if (g_play.script.total_ticks == TITLE_TICKS) web_send_space(false);
}

} // namespace

bool editor_play_start() {
    if (!write_stage()) return false;
    web_race_start(g_play.stage);
    web_set_paced_clock(g_play.clock);
    if (!shell_start()) return false;
    g_play.next_tick_ms = web_now_ms();
    web_run_frames(editor_frame);
    return true;
}
