// The player task: aim, fire, recoil, sinking and every contact of the balloon.
#pragma once

#include "game/keys.h"
#include "game/task_records.h"
#include "tasks/tasks.h"

void player_control(Task* task);

// A shot's velocity in pixels per tick for an aim (5 px a tick, as fired); the balloon's kick
// is twice it the other way.
void shot_velocity(float aim, double* vx, double* vy);
void player_goal_spin(Task* task);
void player_goal_rise(Task* task);

// The player's keys, kept for the whole run and never reset: a key held from one stage into
// the next reads held, not pressed.
struct PlayerKeys {
    KeyState up;
    KeyState down;
    KeyState space;
};
extern PlayerKeys g_player_keys;
