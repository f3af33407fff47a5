// The devices both hosts open with, apart from the run itself, so that builds without the
// run's picture files (the browser's solver) can start the game too.
#include "sim_run.h"

#include "display/display.h"
#include "sound/sound.h"

#include <cstdio>

bool sim_start_devices() {
    if (!display_init()) {
        std::fprintf(stderr, "skyframe-sim: the display did not start\n");
        return false;
    }
    if (!sound_init()) {
        std::fprintf(stderr, "skyframe-sim: the sound device did not start\n");
        return false;
    }
    return true;
}
