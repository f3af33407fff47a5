// The seven sound effects, synthesised: 16-bit mono samples at SOUND_RATE.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SOUND_RATE = 22050;

// Sound n of the game: 0 shot, 1 goal, 2 miss, 3 one-up, 4 hurry warning (loops), 5 ready
// beep, 6 go signal.
std::vector<int16_t> synthesise_sound(int n);
