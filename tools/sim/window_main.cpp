// skyframe-sim-window: the replay viewer. Shows a run in a real window at 20 ticks a second
// with sound; with --record the keyboard plays and the keys are written as a key script.
// skyframe-sim starts it for --window with the same command line.
#include "platform/standard_descriptors.h"
#include "sim_run.h"
#include "window_host.h"

int main(int argc, char** argv) {
    open_standard_descriptors();
    return sim_main(argc, argv, g_window_host);
}
