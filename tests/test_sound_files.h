// WAV files written on the fly, and a fixture with a fresh sound table and headless device.
#pragma once

#include "media/mixer.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace wav {

inline std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

// A chunk with its header and, after an odd-sized body, the pad byte.
inline std::string chunk(const char* id, const std::string& body) {
    std::string s = std::string(id, 4) + le((uint32_t)body.size(), 4) + body;
    if (body.size() & 1) s.push_back('\0');
    return s;
}

// The 16 bytes of a format chunk; an 18-byte one adds cbSize.
inline std::string format(int channels, uint32_t rate, int bits, int tag = 1) {
    uint32_t align = (uint32_t)(channels * bits / 8);
    return le((uint32_t)tag, 2) + le((uint32_t)channels, 2) + le(rate, 4) + le(rate * align, 4) +
           le(align, 2) + le((uint32_t)bits, 2);
}

inline std::string riff_wave(const std::string& chunks) {
    return chunk("RIFF", "WAVE" + chunks);
}

inline std::string samples16(const std::vector<int16_t>& values) {
    std::string s;
    for (int16_t v : values)
        s += le((uint16_t)v, 2);
    return s;
}

// A 16-bit mono file at the mixer's rate: its frames come out of the mixer unchanged.
inline std::string mono16(const std::vector<int16_t>& values) {
    return riff_wave(chunk("fmt ", format(1, MIXER_RATE, 16)) + chunk("data", samples16(values)));
}

} // namespace wav

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        headless_audio_reset();
        sound_log_clear();
        std::string name = ::testing::TempDir() + "skyframe-sound-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        sound_shutdown();
        std::filesystem::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    // Loads the bytes into the entry, expecting no message box.
    void load(SoundBuffer** entry, const std::string& bytes) {
        ASSERT_TRUE(load_wave(entry, write("sound.wav", bytes).c_str()));
        ASSERT_TRUE(headless_message_boxes().empty());
    }

    // The next frames the device would play, as left, right pairs.
    static std::vector<int16_t> pull(int frames) {
        std::vector<int16_t> out((size_t)frames * MIXER_CHANNELS);
        headless_pull_audio(out.data(), frames);
        return out;
    }

    // The left channel of the next frames.
    static std::vector<int16_t> pull_left(int frames) {
        std::vector<int16_t> both = pull(frames), left;
        for (size_t i = 0; i < both.size(); i += MIXER_CHANNELS)
            left.push_back(both[i]);
        return left;
    }

    std::string dir_;
};
