// One run of the game on a scripted clock: the keys of each tick from a key script (or the
// keyboard), every tick as the frame loop runs it, and the reports the options ask for.
#pragma once

#include "sim_options.h"
#include "state_json.h"

#include <cstdint>
#include <vector>

// What differs between the headless simulator and the replay viewer with its real window.
struct SimHost {
    // Opens the display and the sound device; false after saying why on standard error.
    bool (*open)();
    // Waits until the next tick is due and gives the keys down in it (KEY_BIT_*): the
    // script's, or the keyboard's when it plays, with KEY_BIT_ESCAPE for a close request.
    uint8_t (*tick_keys)(uint8_t scripted, bool keyboard_plays);
    // After a run that was not closed, with its last frame still on show (null: nothing).
    void (*hold_last_frame)();
    // After the run, once the display and the sound device are shut down.
    void (*close)();
    // Whether --record means the keyboard plays.
    bool has_keyboard;
    // Whether it shows every frame; otherwise the game draws only when --frame or --frames
    // saves them.
    bool shows_frames;
};

// Exit codes: 0 done (and --until reached), 2 bad arguments or a file that cannot be read or
// written, 3 the run ended without the --until event.
enum : int { SIM_EXIT_OK = 0, SIM_EXIT_ERROR = 2, SIM_EXIT_NOT_REACHED = 3 };

// The longest run --until waits for when --ticks is not given: an hour of play.
constexpr uint64_t SIM_UNTIL_LIMIT = 72000;

// What both hosts open with: display_init and sound_init; false after saying which failed.
bool sim_start_devices();

int sim_run(const SimOptions& options, const char* program, const SimHost& host);
// Reads the command line, then runs.
int sim_main(int argc, char** argv, const SimHost& host);
