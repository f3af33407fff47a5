// Whether a kept run's replay plays it again to the tick: the replay run on the game itself,
// unseen and unheard, from a fresh start, and the game put back as it was. For runs whose ticks
// did not all come TICK_MS apart, where only playing the replay tells.
#pragma once

#include "records/record_keeper.h"

#include <string>
#include <vector>

// stages: the text of each stage file as the run played them; a check that reads another text
// for a stage proves nothing.
bool replay_proves(const KeptRun& run, const std::vector<std::string>& stages);
