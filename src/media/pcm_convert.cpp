/*
 * Walks the output frames, maps each back to a source position and blends the two samples that
 * sample_at reads around it.
 */
#include "media/pcm_convert.h"

#include "media/mixer.h"

#include <algorithm>

namespace {
int sample_at(const PcmSound& sound, uint32_t frame, int channel) {
    int c = std::min(channel, sound.channels - 1); // mono feeds both sides
    size_t index = (size_t)frame * (size_t)sound.channels + (size_t)c;
    // Unsigned 8-bit is centred on 128: 0 becomes -32768, 128 becomes 0, 255 becomes 32512.
    if (sound.bits == 8) return ((int)sound.bytes[index] - 128) * 256;
    const uint8_t* p = sound.bytes + index * 2;
    return (int16_t)(uint16_t)(p[0] | (p[1] << 8));
}
} // namespace

uint64_t pcm_mixer_frames(uint32_t frames, uint32_t rate) {
    if (frames == 0) return 0;
    // One frame at 96000 Hz would otherwise round down to 0.
    return std::max<uint64_t>(1, (uint64_t)frames * MIXER_RATE / rate);
}

void pcm_to_mixer(const PcmSound& sound, int16_t* out) {
    uint64_t count = pcm_mixer_frames(sound.frames, sound.rate);
    for (uint64_t j = 0; j < count; ++j) {
        // Source position j * rate / MIXER_RATE, kept exact as a whole frame and a remainder.
        uint64_t at = j * sound.rate;
        // At 24000 Hz, j = 3 gives 72000: frame 1, remainder 24000, halfway to frame 2.
        uint32_t frame = (uint32_t)(at / MIXER_RATE);
        int64_t part = (int64_t)(at % MIXER_RATE);
        uint32_t next = std::min(frame + 1, sound.frames - 1);
        for (int c = 0; c < MIXER_CHANNELS; ++c) {
            int64_t a = sample_at(sound, frame, c);
            int64_t b = sample_at(sound, next, c);
            *out++ = (int16_t)(a + (b - a) * part / MIXER_RATE);
        }
    }
}
