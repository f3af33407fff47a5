// The records the game's tasks keep in their work areas, the task priorities, the bitmap and
// sound files of each slot, the tile values, and key edge states.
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

// The root task's record; alive from the first tick to shutdown.
struct GameRecord {
    int32_t stage;       // 1 to 15
    int32_t time_limit;  // seconds; +20 per one-up
    uint32_t phase_tick; // tick count at which the current flow state began
    int32_t enemy_count;
    int32_t phase;               // 0 loading and intro, 1 ready countdown, 2 playing
    int32_t outcome;             // 0 none, 1 goal, 2 miss, 3 time over
    int32_t stage_time_left[15]; // entry stage - 1: seconds left when that stage was cleared
    int32_t lives;
    uint8_t hurry_playing;
    Task* player_task;
    Task* map_task;
    Task** enemies; // heap array of enemy_count tasks, owned by the root
    Task* balloon_task;
    Task* hud_task;
};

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
    uint32_t shot_tick;
    float aim; // steps of 10 degrees, [0, 36)
};

struct MoveStep {
    int32_t kind; // 0 MOVE, 1 REPE
    int32_t dx, dy;
    int32_t frames; // -1 marks a jump to step dx
};

struct ShotStep {
    int32_t kind; // 0 SHOT, 1 REPE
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

// Sprite slots 0 to 5 of the title set.
constexpr int TITLE_SPRITE_COUNT = 6;
extern const char* const title_sprite_files[TITLE_SPRITE_COUNT];
// Sprite slots 1 to 15 of the stage set (entry 0, the font, is kept from the title set).
constexpr int STAGE_SPRITE_COUNT = 16;
extern const char* const stage_sprite_files[STAGE_SPRITE_COUNT];
constexpr int SOUND_COUNT = 7;
extern const char* const sound_files[SOUND_COUNT];

enum : int {
    SPRITE_FONT = 0,
    SPRITE_BACK_TOP = 1,
    SPRITE_TITLE = 2,
    SPRITE_GAME_START = 3,
    SPRITE_CURSOR = 4,
    SPRITE_VERSION = 5,
    SPRITE_STAGE_LABEL = 1,
    SPRITE_BACK = 2,
    SPRITE_BLOCK = 3,
    SPRITE_NEEDLE = 4,
    SPRITE_ONE_UP = 5,
    SPRITE_IBLOCK = 6,
    SPRITE_DIGITS = 7,
    SPRITE_READY = 8,
    SPRITE_FRAME = 9,
    SPRITE_BALLOON = 10,
    SPRITE_BALL = 11,
    SPRITE_GOAL = 12,
    SPRITE_TIME_LABEL = 13,
    SPRITE_LIVES_LABEL = 14,
    SPRITE_TURRET = 15,
};

enum : int {
    SOUND_SHOT = 0,
    SOUND_GOAL = 1,
    SOUND_MISS = 2,
    SOUND_ONE_UP = 3,
    SOUND_HURRY = 4,
    SOUND_READY = 5,
    SOUND_GO = 6,
};

enum : int32_t {
    TILE_EMPTY = 0,
    TILE_BLOCK = 1,
    TILE_NEEDLE = 2,
    TILE_START = 3,
    TILE_GOAL = 4,
    TILE_ONE_UP = 5,
};

constexpr int TILE_SIZE = 48;

// The update function that does nothing: the task stays listed and keeps its slot.
void idle(Task* task);

// Edge state of one key: 0 up, 1 pressed, 2 released, 3 held.
using KeyState = int32_t;
enum : KeyState {
    KEY_STATE_UP = 0,
    KEY_STATE_PRESSED = 1,
    KEY_STATE_RELEASED = 2,
    KEY_STATE_HELD = 3
};

void poll_key(int virtual_key, KeyState* state);
