// The ghost: a stage's best run (or the solver's proof of it) raced beside the live run, one tick
// of the ghost per tick of play, drawn over the shown picture and touching nothing. Its track is
// the ghost's balloon on every tick of play, worked out when the live attempt starts to play by
// running its replay unseen and unheard, with the live game put back.
#pragma once

#include "run/key_script.h"
#include "tasks/tasks.h"

#include <cstdint>
#include <string>
#include <vector>

enum GhostMode : int { GHOST_OFF, GHOST_BEST, GHOST_SOLVER };

// Where the ghost's balloon stands after a tick of play: its box's top-left corner on the map
// and its aim, as the player's record has them.
struct GhostPoint {
    float x, y, aim;
    uint8_t keys; // the replay's keys of the tick (KEY_BIT_*)
};

struct GhostView {
    GhostMode mode = GHOST_OFF;
    GhostMode chosen = GHOST_BEST; // what G turns on
    // The track and what it was worked out for: the stage, the mode and the best's ticks.
    std::vector<GhostPoint> track;
    int track_stage = 0;
    GhostMode track_mode = GHOST_OFF;
    uint32_t track_best = 0;
    bool racing = false; // from the live attempt's first tick of play to the next setup
    uint64_t index = 0;  // ticks of play of the live attempt
    // A replay raced in place of the mode's on its stage (a records panel's "Race this", a
    // link's ghost, the editor's proof), and how many were given, so the track follows a change.
    std::string given;
    int given_stage = 0;
    uint32_t given_count = 0, track_given = 0;
};

extern GhostView g_ghost;

// "best", "solver", "off" and back; false for another word.
const char* ghost_mode_name(GhostMode mode);
bool parse_ghost_mode(const std::string& word, GhostMode* mode);

// The track of stage `stage` in a replay from a fresh start at start_stage: its last attempt's
// balloon from the first tick of play to the goal. Empty when the replay never clears it.
std::vector<GhostPoint> ghost_track_of(const KeyScript& keys, int start_stage, int stage);

// Where the bests' replays are read when the records keep no folder (the page keeps them in the
// browser's storage): the stage's best's replay into *text, false when there is none. Null
// (the default): the records' folder.
extern bool (*g_ghost_best_replay)(int stage, std::string* text);

// The replay `text` raced on stage `stage` from the next attempt on, whatever the mode's own
// replay; with the ghost off, it turns it on.
void ghost_race_given(const std::string& text, int stage);

// After every tick of the live run (with the records session's keeper up to date).
void ghost_follow(TaskFn before, TaskFn after);

// Where the ghost is drawn on the picture of the last tick; false when it is not.
struct GhostPlace {
    GhostPoint point;
    int sx, sy;   // the box's top-left corner on the screen, through the live camera
    bool at_goal; // its run is over: it waits at its goal
};
bool ghost_place(GhostPlace* place);

// The palette index the ghost is drawn in.
uint8_t ghost_colour();
// Draws the ghost over a 640x480 picture of palette indices.
void draw_ghost(uint8_t* pixels, int32_t pitch);
