// The game in a browser page. The browser calls the frame loop once a display refresh; each call
// handles the pending events and then runs at most one tick, when the shell's own rule says it
// is due. A page cannot close itself: Escape ends the game and the page offers "Play again".
//
// The page's test mode (--script NAME.keys --clock MS) is test_mode.cpp, the stage editor's Play
// (--editor-stage, from index.html?play=editor) editor_play.cpp, a link's stage (--stages 1
// --from-link) and a pack of stages (--stages N) page_stages.cpp; a shipped stage in practice is
// --stage N, and the ghost and the keys shown are race_page.cpp's.
#include "game/stage_names.h"
#include "game_page.h"
#include "page_assist.h"
#include "platform/platform.h"
#include "platform/web/page_names.h"
#include "platform/web/web_backend.h"
#include "race_page.h"
#include "records_page.h"
#include "shell/play_modes.h"
#include "shell/shell.h"

#include <cstdlib>
#include <cstring>

bool drain_events() {
    PlatformEvent event;
    while (platform_poll_event(&event))
        if (!shell_handle_event(event)) return false;
    return true;
}

void play_frame() {
    web_audio_idle();
    if (web_plate_open()) return;
    if (!drain_events()) {
        web_stop_frames();
        web_show_play_again();
        return;
    }
    shell_tick_if_due();
    web_records_frame();
    web_race_frame();
    web_assist_frame();
}

void play_keeping_records(bool remembered_timer, int start_stage, int race_stage) {
    web_records_start(remembered_timer, start_stage);
    web_race_start(race_stage);
    play_mode_play(start_stage);
    shell_set_tick_hooks(play_mode_hooks());
}

// The shipped stage of --stage N; 0 for another argument.
int practice_stage(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], page_names::PRACTICE_ARG) != 0) return 0;
    const int stage = std::atoi(argv[2]);
    return stage >= 1 && stage <= MAX_STAGES ? stage : 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], page_names::SCRIPT_ARG) == 0 &&
        std::strcmp(argv[3], page_names::CLOCK_ARG) == 0) {
        return test_mode_start(argv[2], argv[4]) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], page_names::EDITOR_STAGE_ARG) == 0)
        return editor_play_start() ? 0 : 1;
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], page_names::STAGES_ARG) == 0) {
        const int count = std::atoi(argv[2]);
        const bool from_link = argc == 4 && std::strcmp(argv[3], page_names::FROM_LINK_ARG) == 0;
        if (count >= 1 && page_stages_start(count, from_link)) return 0;
    }
    const int practice = practice_stage(argc, argv);
    play_keeping_records(true, practice, practice);
    // A failed start has shown its plate already.
    if (!shell_start()) return 1;
    web_run_frames(play_frame);
    return 0;
}
