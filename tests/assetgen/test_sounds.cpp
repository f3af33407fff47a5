// The shipped sound effects: their file layout, clean starts and ends, loading each one
// through load_wave, the hurry warning's seamless loop, and the go signal against the beep.
#include "tests/support/sound_files.h"

#include "sound/sound_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
std::string sound_path(int n) {
    return std::string(SKYFRAME_DATA_DIR) + "/sound/sound_0" + std::to_string(n) + ".wav";
}

std::vector<uint8_t> file_bytes(int n) {
    std::ifstream f(sound_path(n), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
uint32_t read_le(const std::vector<uint8_t>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b.at(at + i);
    return v;
}
std::string tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

std::vector<int16_t> samples_of(int n) {
    const std::vector<uint8_t> b = file_bytes(n);
    std::vector<int16_t> s;
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        s.push_back((int16_t)read_le(b, at, 2));
    return s;
}

int largest_step(const std::vector<int16_t>& s, size_t from, size_t to) {
    int step = 0;
    for (size_t i = from; i + 1 < to; ++i)
        step = std::max(step, std::abs(s[i + 1] - s[i]));
    return step;
}

// A plain 16-byte "fmt " chunk right after "WAVE", then "data" with the rest of the file.
TEST(AssetSounds, SixteenBitMonoPcmInThePlainLayout) {
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(sound_path(n));
        const std::vector<uint8_t> b = file_bytes(n);
        ASSERT_GT(b.size(), 44u);
        EXPECT_EQ(tag(b, 0), "RIFF");
        EXPECT_EQ(read_le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(tag(b, 8), "WAVE");
        EXPECT_EQ(tag(b, 12), "fmt ");
        EXPECT_EQ(read_le(b, 16, 4), 16u);
        EXPECT_EQ(read_le(b, 20, 2), 1u); // PCM
        EXPECT_EQ(read_le(b, 22, 2), 1u); // mono
        const uint32_t rate = read_le(b, 24, 4);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(read_le(b, 28, 4), rate * 2);
        EXPECT_EQ(read_le(b, 32, 2), 2u);
        EXPECT_EQ(read_le(b, 34, 2), 16u);
        EXPECT_EQ(tag(b, 36), "data");
        EXPECT_EQ(read_le(b, 40, 4), b.size() - 44);
    }
}

int loudest(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs((int)s[i]));
    return peak;
}

// No click: every sound starts and ends on silence, and its first and last half millisecond
// stay below a quarter of its peak, so it fades in and out instead of jumping.
TEST(AssetSounds, StartAndEndWithoutAClick) {
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(sound_path(n));
        const std::vector<int16_t> s = samples_of(n);
        const size_t edge = 22050 / 2000;
        ASSERT_GT(s.size(), 2 * edge);
        const int peak = loudest(s, 0, s.size());
        EXPECT_GT(peak, 8000);
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        EXPECT_LT(loudest(s, 0, edge), peak / 4);
        EXPECT_LT(loudest(s, s.size() - edge, s.size()), peak / 4);
    }
}

TEST_F(SoundTest, EveryShippedSoundLoadsThroughLoadWave) {
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(sound_path(n));
        EXPECT_TRUE(load_wave(&g_sounds[n], sound_path(n).c_str()));
        ASSERT_NE(g_sounds[n], nullptr);
        EXPECT_GT(g_sounds[n]->voice.frames, 0u);
    }
    EXPECT_TRUE(headless_message_boxes().empty());
}

// The hurry warning plays looped: what the mixer gives repeats exactly from one pass to the
// next, and the seam between passes is as smooth as the sound itself.
TEST_F(SoundTest, HurryWarningLoopsSeamlessly) {
    ASSERT_TRUE(load_wave(&g_sounds[4], sound_path(4).c_str()));
    const int pass = (int)g_sounds[4]->voice.frames;
    play_sound_looping(g_sounds[4]);
    std::vector<int16_t> heard = pull_left(3 * pass);
    const std::vector<int16_t> first(heard.begin(), heard.begin() + pass),
        second(heard.begin() + pass, heard.begin() + 2 * pass),
        third(heard.begin() + 2 * pass, heard.end());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);
    const int seam = largest_step(heard, (size_t)pass - 48, (size_t)pass + 48);
    EXPECT_LE(seam, largest_step(heard, 0, (size_t)pass));
    EXPECT_LT(seam, 2000);
}

int zero_crossings(const std::vector<int16_t>& s) {
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        count += (s[i - 1] < 0) != (s[i] < 0);
    return count;
}

// The go signal follows three ready beeps: it must sound higher and last longer.
TEST(AssetSounds, GoIsHigherAndLongerThanTheReadyBeep) {
    const std::vector<int16_t> ready = samples_of(5), go = samples_of(6);
    EXPECT_GT(go.size(), ready.size());
    EXPECT_GT((double)zero_crossings(go) / (double)go.size(),
              1.5 * (double)zero_crossings(ready) / (double)ready.size());
}
} // namespace
