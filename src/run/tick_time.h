// Tick counts as players read them: 20 ticks a second, shown to the hundredth.
#pragma once

#include <cstdint>
#include <string>

// 427 ticks as "21.35", 11627 as "9:41.35"; a stage time as seconds, a game time with minutes.
std::string stage_time_text(uint32_t ticks);
std::string game_time_text(uint32_t ticks);
