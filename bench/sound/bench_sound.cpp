// What the mixer costs: seven voices (every sound of the game at once) mixed 10 ms at a time,
// as the device's callback asks for them, and the one-off conversion of a sound at load time.
#include "media/mixer.h"
#include "media/pcm_convert.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {
constexpr int FRAMES_10_MS = MIXER_RATE / 100;
constexpr int VOICES = 7;

// Loud noise-like samples, so that the saturation has work to do.
std::vector<int16_t> noise(uint32_t frames, uint32_t seed) {
    std::vector<int16_t> s((size_t)frames * MIXER_CHANNELS);
    for (int16_t& v : s) {
        seed = seed * 1664525u + 1013904223u;
        v = (int16_t)(seed >> 16);
    }
    return s;
}

void seven_voices(benchmark::State& state) {
    std::vector<std::vector<int16_t>> samples;
    MixerVoice voices[VOICES] = {};
    for (int i = 0; i < VOICES; ++i) {
        // Lengths that are no multiple of the block, so loops wrap at differing points.
        uint32_t frames = (uint32_t)(MIXER_RATE / 4 + 997 * i);
        samples.push_back(noise(frames, (uint32_t)i + 1));
        voices[i].samples = samples.back().data();
        voices[i].frames = frames;
        mixer_play(&voices[i], true);
    }
    std::vector<int16_t> out(FRAMES_10_MS * MIXER_CHANNELS);
    for (auto _ : state) {
        mixer_mix(out.data(), FRAMES_10_MS);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    for (MixerVoice& v : voices)
        mixer_stop(&v);
    state.SetLabel("7 looping voices, 480 stereo frames per iteration");
}
BENCHMARK(seven_voices);

void silence(benchmark::State& state) {
    std::vector<int16_t> out(FRAMES_10_MS * MIXER_CHANNELS);
    for (auto _ : state) {
        mixer_mix(out.data(), FRAMES_10_MS);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(silence);

// One second of 8-bit mono at 22050 Hz resampled to the mixer's format.
void convert_one_second(benchmark::State& state) {
    std::vector<uint8_t> bytes(22050);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 7);
    PcmSound sound{bytes.data(), 22050, 1, 8, 22050};
    std::vector<int16_t> out(pcm_mixer_frames(sound.frames, sound.rate) * MIXER_CHANNELS);
    for (auto _ : state) {
        pcm_to_mixer(sound, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(convert_one_second)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
