// The stage file reader.
#pragma once

#include "tasks/tasks.h"

// Reads stage\stageNN.std into the root's record, the map and player records, and creates the
// enemy tasks. False only when the file cannot be opened (or is rejected); nothing changes then.
bool load_stage(Task* root, int stage);
