// What a sound table entry holds: the file's samples in the mixer's format, and their voice.
#pragma once

#include "media/mixer.h"

#include <cstdint>

struct SoundBuffer {
    MixerVoice voice;
    int16_t* samples; // malloc'd, voice.frames stereo frames
    int id;           // index in g_sounds, or -1 for a buffer loaded elsewhere
};
