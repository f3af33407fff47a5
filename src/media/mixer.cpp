#include "media/mixer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
MixerVoice* g_playing[MIXER_MAX_VOICES];
int g_playing_count;
std::atomic<int32_t> g_volume{100};

// Frames mixed in one pass over the voices; the 32-bit sums stay on the stack.
constexpr int MIX_CHUNK = 256;

void unlist(MixerVoice* voice) {
    for (int i = 0; i < g_playing_count; ++i) {
        if (g_playing[i] != voice) continue;
        g_playing[i] = g_playing[--g_playing_count];
        return;
    }
}

// Adds up to `frames` frames of the voice into sums; false once a single play has run out.
bool add_voice(MixerVoice* voice, int32_t* sums, int frames) {
    int done = 0;
    while (done < frames) {
        if (voice->position >= voice->frames) {
            if (!voice->looping) return false;
            voice->position = 0;
        }
        int n = (int)std::min<uint32_t>((uint32_t)(frames - done), voice->frames - voice->position);
        const int16_t* from = voice->samples + (size_t)voice->position * MIXER_CHANNELS;
        int32_t* to = sums + (size_t)done * MIXER_CHANNELS;
        for (int i = 0; i < n * MIXER_CHANNELS; ++i)
            to[i] += from[i];
        voice->position += (uint32_t)n;
        done += n;
    }
    return voice->looping || voice->position < voice->frames;
}
} // namespace

void mixer_play(MixerVoice* voice, bool looping) {
    if (voice->frames == 0) return;
    voice->position = 0;
    voice->looping = looping;
    if (voice->playing) return;
    if (g_playing_count == MIXER_MAX_VOICES) return;
    g_playing[g_playing_count++] = voice;
    voice->playing = true;
}

void mixer_stop(MixerVoice* voice) {
    if (!voice->playing) return;
    unlist(voice);
    voice->playing = false;
}

void mixer_set_volume(int percent) {
    g_volume = std::clamp(percent, 0, 100);
}

void mixer_mix(int16_t* out, int frames) {
    int32_t sums[MIX_CHUNK * MIXER_CHANNELS];
    const int32_t volume = g_volume.load(std::memory_order_relaxed);
    while (frames > 0) {
        int n = std::min(frames, MIX_CHUNK);
        std::memset(sums, 0, sizeof(int32_t) * (size_t)n * MIXER_CHANNELS);
        for (int i = 0; i < g_playing_count;) {
            MixerVoice* voice = g_playing[i];
            if (add_voice(voice, sums, n)) {
                ++i;
            } else {
                voice->playing = false;
                g_playing[i] = g_playing[--g_playing_count];
            }
        }
        // Saturate: two loud voices clip at full scale instead of wrapping round. The sum of
        // every voice at full scale times 100 still fits in 32 bits.
        for (int i = 0; i < n * MIXER_CHANNELS; ++i) {
            int32_t v = volume == 100 ? sums[i] : sums[i] * volume / 100;
            out[i] = (int16_t)std::clamp(v, (int32_t)INT16_MIN, (int32_t)INT16_MAX);
        }
        out += (size_t)n * MIXER_CHANNELS;
        frames -= n;
    }
}
