// The game in play put aside while another game runs unseen and unheard from a fresh start (the
// check of a kept run's replay, the track of a ghost), and put back as it was.
#pragma once

#include "display/display.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <cstdint>
#include <vector>

// What the unseen game must not touch of the game in play: its loaded pictures and sounds
// (which a fresh start reloads) and the tick's input.
struct GameAside {
    std::vector<uint8_t> snapshot;
    SpriteSlot sprites[SPRITE_SLOTS];
    SoundBuffer* sounds[SOUND_ENTRIES];
    TickInput input;
    bool draw_frames;
};

// Saves the game and starts a fresh one with frames and sounds off.
void put_game_aside(GameAside* a);
// Ends the unseen game and puts the saved one back, its input too.
void take_game_back(GameAside* a);
