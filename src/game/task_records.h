// The records the game's tasks keep in their work areas, the task priorities, the flow's phases
// and outcomes, and the tile values.
#pragma once

#include "tasks/tasks.h"

#include <cstdint>

// Priorities are also drawing layers: lower runs and draws first.
enum : int32_t {
    PRIORITY_TITLE_BACKDROP = 0,
    PRIORITY_TITLE_LOGO = 10,
    PRIORITY_PLAYER = 10,
    PRIORITY_MAP = 20,
    PRIORITY_ENEMY = 30,
    PRIORITY_SHOT = 40,
    PRIORITY_BALLOON = 50,
    PRIORITY_HUD = 60,
    PRIORITY_POPUP = 70,
    PRIORITY_ROOT = 100, // the root task alone
};

// GameRecord.phase: what the stage's tasks may do. They start moving once the phase is past
// the intro; play (steering, firing, scripts, the clock) needs PHASE_PLAY.
enum : int32_t {
    PHASE_INTRO = 0, // loading and the stage intro
    PHASE_READY = 1, // the ready countdown
    PHASE_PLAY = 2,
};

// GameRecord.outcome: what a task decided during this tick. A later task of the same tick may
// overwrite it (a miss after a goal, time over after either).
enum : int32_t {
    OUTCOME_NONE = 0,
    OUTCOME_GOAL = 1,
    OUTCOME_MISS = 2,
    OUTCOME_TIME_OVER = 3,
};

// The root task's record; alive from the first tick to shutdown.
struct GameRecord {
    int32_t stage;       // 1 to 15
    int32_t time_limit;  // seconds; +20 per one-up
    uint32_t phase_tick; // tick count at which the current flow state began
    int32_t enemy_count;
    int32_t phase;               // PHASE_*
    int32_t outcome;             // OUTCOME_*, set during a tick, read last by play_watch
    int32_t stage_time_left[15]; // entry stage - 1: seconds left when that stage was cleared
    int32_t lives;
    uint8_t hurry_playing;
    Task* player_task;
    Task* map_task;
    Task** enemies; // heap array of enemy_count tasks, owned by the root
    Task* balloon_task;
    Task* hud_task;
};

// The game's record, from the root task itself or from a task the root owns.
inline GameRecord* root_game(Task* root) {
    return record_of<GameRecord>(root);
}
inline GameRecord* owner_game(Task* task) {
    return record_of<GameRecord>(task->owner);
}

struct MapRecord {
    int32_t* tiles; // width * height values, row by row; heap block owned by the map task
    int32_t width;
    int32_t height;
    int32_t camera_x;
    int32_t camera_y;
    float goal_frame;
    uint8_t one_up_taken;
    int32_t one_up_x, one_up_y; // top-left corner of the one-up tile
    int32_t goal_x, goal_y;     // centre of the goal tile
};

struct PlayerRecord {
    float x, y;   // top-left corner of the 48x48 box, map pixels
    float vx, vy; // pixels per tick
    // Two clocks in one field, as the rules need: during play the tick count of the last shot
    // (the fire cool-down counts from it, and it is cleared once the cool-down has passed);
    // after a miss the burst animation's counter, started at 0.
    uint32_t shot_tick;
    float aim; // steps of 10 degrees, [0, 36)
};

// A script entry's kind, by its word. A movement entry reads MOVE for any word but REPE, and
// moves by its numbers whatever its kind: only JUMP_FRAMES make it a jump. A firing entry of
// any other word than SHOT or REPE does nothing.
enum StepKind : int32_t {
    STEP_MOVE = 0,
    STEP_SHOT = 0,
    STEP_REPE = 1,
    STEP_NOTHING = 2,
};

// A movement entry's frames that make it a jump to step dx.
constexpr int32_t JUMP_FRAMES = -1;

struct MoveStep {
    int32_t kind; // STEP_MOVE or STEP_REPE
    int32_t dx, dy;
    int32_t frames; // JUMP_FRAMES marks a jump to step dx
};

struct ShotStep {
    int32_t kind; // STEP_SHOT, STEP_REPE or STEP_NOTHING
    int32_t vx, vy;
    int32_t time;
};

struct EnemyRecord {
    int32_t sprite;
    int32_t x, y, w, h;
    int32_t move_count;
    int32_t shot_count;
    int32_t move_index;
    int32_t shot_clock;
    int32_t move_frames;
    int32_t defeated;
    int32_t harmful; // 1 bursts the balloon, 0 a solid platform, else passed through
    MoveStep* moves; // heap blocks owned by the enemy task
    ShotStep* shots;
};

// What the balloon meets in an enemy; an enemy that is neither it passes through.
inline bool bursts(const EnemyRecord* e) {
    return e->harmful == 1;
}
inline bool is_platform(const EnemyRecord* e) {
    return e->harmful == 0;
}

struct ShotRecord {
    int32_t sprite; // always 11
    float vx, vy;
    float x, y;
    int32_t w, h; // always 8 x 8
    uint8_t from_player;
};

struct PopupRecord {
    int32_t x, y;   // screen position
    int32_t vx, vy; // pixels per tick
    int32_t frames_left;
};

struct TitleLogoRecord {
    float bob_angle; // degrees, [0, 360)
};

static_assert(sizeof(GameRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(MapRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(PlayerRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(EnemyRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(ShotRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(PopupRecord) <= TASK_WORK_BYTES);
static_assert(sizeof(TitleLogoRecord) <= TASK_WORK_BYTES);

enum : int32_t {
    TILE_EMPTY = 0,
    TILE_BLOCK = 1,
    TILE_NEEDLE = 2,
    TILE_START = 3,
    TILE_GOAL = 4,
    TILE_ONE_UP = 5,
};

constexpr int TILE_SIZE = 48;
