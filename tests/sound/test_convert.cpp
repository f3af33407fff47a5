// Samples of every supported format become the mixer's stereo 16-bit frames at its rate.
#include "tests/support/sound_files.h"

namespace {
using namespace wav;

std::string bytes(const std::vector<uint8_t>& values) {
    return std::string(values.begin(), values.end());
}

struct ConvertCase {
    const char* name;
    int channels;
    uint32_t rate;
    int bits;
    std::string samples;
    std::vector<int16_t> frames; // left, right, ... as the mixer plays them
};

std::vector<ConvertCase> convert_cases() {
    return {
        {"unsigned_8_bit_mono",
         1,
         MIXER_RATE,
         8,
         bytes({0, 128, 255}),
         {-32768, -32768, 0, 0, 32512, 32512}},
        {"signed_16_bit_stereo",
         2,
         MIXER_RATE,
         16,
         samples16({1, -1, 32767, -32768}),
         {1, -1, 32767, -32768}},
        {"unsigned_8_bit_stereo", 2, MIXER_RATE, 8, bytes({129, 127}), {256, -256}},
        // Half the rate: every other frame lies halfway between two source frames; the last
        // frame has no successor and repeats.
        {"half_rate_interpolates",
         1,
         MIXER_RATE / 2,
         16,
         samples16({0, 1000, -1000}),
         {0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, -1000, -1000}},
        // Double the rate: every other source frame is dropped.
        {"double_rate_drops_frames",
         1,
         MIXER_RATE * 2,
         16,
         samples16({10, 20, 30, 40, 50}),
         {10, 10, 30, 30}},
        // 16000 Hz is a third of the rate: thirds between frames, truncated toward zero.
        {"third_rate",
         1,
         MIXER_RATE / 3,
         16,
         samples16({0, -300}),
         {0, 0, -100, -100, -200, -200, -300, -300, -300, -300, -300, -300}},
    };
}

class Conversion : public SoundTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(Conversion, PlaysAsMixerFrames) {
    const ConvertCase& c = GetParam();
    load(&g_sounds[0],
         riff_wave(chunk("fmt ", format(c.channels, c.rate, c.bits)) + chunk("data", c.samples)));
    play_sound(g_sounds[0]);
    std::vector<int16_t> expected = c.frames;
    expected.insert(expected.end(), {0, 0}); // then silence
    EXPECT_EQ(pull((int)expected.size() / 2), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, Conversion, ::testing::ValuesIn(convert_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, CommonRateKeepsItsLength) {
    // 22050 Hz: a second of sound still lasts a second.
    std::string one_second(22050 * 2, '\x01');
    load(&g_sounds[0], riff_wave(chunk("fmt ", format(1, 22050, 16)) + chunk("data", one_second)));
    play_sound(g_sounds[0]);
    pull(MIXER_RATE - 1);
    EXPECT_TRUE(sound_playing(g_sounds[0]));
    pull(1);
    EXPECT_FALSE(sound_playing(g_sounds[0]));
}

} // namespace
