// The stages a hub keeps boards for, as its requests name them: a stage the game ships
// ("shipped:01" to "shipped:15"), the whole game ("game"), or a stage uploaded to the hub (its
// id: the first 32 hex digits of the SHA-256 of its text).
#pragma once

#include "run/hub_names.h"

#include <string>

enum StageKind : int { STAGE_SHIPPED, STAGE_GAME, STAGE_HUB };

struct StageRef {
    StageKind kind = STAGE_SHIPPED;
    int number = 0; // the shipped stage, 1 to MAX_STAGES
    std::string id; // the hub stage's id
};

// False when the name is none of the three forms.
bool parse_stage_ref(const std::string& name, StageRef* ref);
// The name again, as boards and runs are stored under it.
std::string stage_ref_name(const StageRef& ref);
