// The mixer: one voice per sound buffer, summed with saturation into stereo signed 16-bit frames.
// Every function but mixer_mix and mixer_set_volume is called with the device locked
// (platform_audio_lock); mixer_mix runs inside the device's callback, which already holds it.
#pragma once

#include <cstdint>

constexpr int MIXER_RATE = 48000; // frames per second
constexpr int MIXER_CHANNELS = 2; // interleaved left, right
// Voices that can sound at once; a play beyond that is dropped.
constexpr int MIXER_MAX_VOICES = 128;

struct MixerVoice {
    const int16_t* samples; // frames * MIXER_CHANNELS values
    uint32_t frames;
    uint32_t position; // the next frame to play
    bool looping;
    bool playing; // while true the voice sits in the mixer's list of playing voices
};

// Rewinds the voice and plays it once or looping; a voice that is playing starts over.
void mixer_play(MixerVoice* voice, bool looping);
// Stops the voice at once; its position stays where it stopped.
void mixer_stop(MixerVoice* voice);
// The loudness of everything mixed, in percent (0 silent, 100 as the sounds are); 100 at start.
// Needs no lock: the callback picks the new volume up at its next pass.
void mixer_set_volume(int percent);
// Writes `frames` mixed frames into out (frames * MIXER_CHANNELS values). Allocates nothing.
void mixer_mix(int16_t* out, int frames);
