// Conversion of a PCM sound (8-bit unsigned or 16-bit signed, mono or stereo, any rate) into the
// mixer's frames: stereo, signed 16-bit, MIXER_RATE. Done once per sound, when it is loaded.
#pragma once

#include <cstdint>

struct PcmSound {
    const uint8_t* bytes; // frames * channels * bits / 8 bytes, little-endian
    uint32_t frames;
    int channels;  // 1 or 2
    int bits;      // 8 or 16
    uint32_t rate; // frames per second, above 0
};

// How many mixer frames the sound lasts: at least one for a sound of at least one frame.
uint64_t pcm_mixer_frames(uint32_t frames, uint32_t rate);
// Writes pcm_mixer_frames(sound) frames into out, interpolating linearly between source frames.
void pcm_to_mixer(const PcmSound& sound, int16_t* out);
