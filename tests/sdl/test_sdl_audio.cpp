// The SDL sound device: the mixer runs in SDL's callback. The dummy driver runs the callback and
// plays nothing; the disk driver writes what the callback mixed into a file.
#include "media/mixer.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_buffer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

// A 16-bit mono file at the mixer's rate holding the samples.
std::string write_wave(const std::string& path, const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t v : samples)
        data += le((uint16_t)v, 2);
    std::string fmt =
        le(1, 2) + le(1, 2) + le(MIXER_RATE, 4) + le(MIXER_RATE * 2, 4) + le(2, 2) + le(16, 2);
    std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le((uint32_t)data.size(), 4) + data;
    std::string file = "RIFF" + le((uint32_t)body.size(), 4) + body;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return path;
}

// Waits up to two seconds for the callback to play the sound to its end.
bool played_out(SoundBuffer* buffer) {
    for (int i = 0; i < 200 && sound_playing(buffer); ++i)
        SDL_Delay(10);
    return !sound_playing(buffer);
}

class SdlAudio : public ::testing::Test {
  protected:
    void TearDown() override {
        sound_shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& f : files_)
            std::remove(f.c_str());
    }
    std::string temp(const char* name) {
        files_.push_back(::testing::TempDir() + "skyframe-sdl-audio-" + std::to_string(getpid()) +
                         "-" + name);
        return files_.back();
    }
    std::vector<std::string> files_;
};

TEST_F(SdlAudio, CallbackPlaysASoundToItsEnd) {
    ASSERT_TRUE(sound_init());
    std::string path = write_wave(temp("short.wav"), std::vector<int16_t>(4800, 99));
    ASSERT_TRUE(load_wave(&g_sounds[0], path.c_str()));
    play_sound(g_sounds[0]);
    EXPECT_TRUE(played_out(g_sounds[0]));
}

TEST_F(SdlAudio, LoopRunsOnUntilStopped) {
    ASSERT_TRUE(sound_init());
    ASSERT_TRUE(load_wave(&g_sounds[4], write_wave(temp("loop.wav"), {1, 2, 3}).c_str()));
    play_sound_looping(g_sounds[4]);
    SDL_Delay(100); // many callbacks, each far longer than the sound
    EXPECT_TRUE(sound_playing(g_sounds[4]));
    stop_sound(g_sounds[4]);
    EXPECT_FALSE(sound_playing(g_sounds[4]));
}

TEST_F(SdlAudio, DiskDriverRecordsTheMixedSamples) {
    std::string recording = temp("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_TRUE(sound_init());
    std::vector<int16_t> ramp;
    for (int i = 1; i <= 1000; ++i)
        ramp.push_back((int16_t)(i * 30));
    ASSERT_TRUE(load_wave(&g_sounds[1], write_wave(temp("ramp.wav"), ramp).c_str()));
    play_sound(g_sounds[1]);
    ASSERT_TRUE(played_out(g_sounds[1]));
    SDL_Delay(50); // the driver writes the last mixed block after the callback returns
    sound_shutdown();

    FILE* f = std::fopen(recording.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> stereo;
    int16_t pair[2];
    while (std::fread(pair, sizeof pair, 1, f) == 1) {
        ASSERT_EQ(pair[0], pair[1]); // mono feeds both sides
        stereo.push_back(pair[0]);
    }
    std::fclose(f);
    // Silence, then the ramp whole and once, then silence again.
    auto start = std::find(stereo.begin(), stereo.end(), ramp[0]);
    ASSERT_NE(start, stereo.end());
    ASSERT_GE(stereo.end() - start, (long)ramp.size());
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), start));
    EXPECT_TRUE(std::all_of(stereo.begin(), start, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(
        std::all_of(start + (long)ramp.size(), stereo.end(), [](int16_t v) { return v == 0; }));
}

uint32_t position_of(const SoundBuffer* buffer) {
    platform_audio_lock();
    const uint32_t position = buffer->voice.position;
    platform_audio_unlock();
    return position;
}

// P pressed alone, and what the game sees of it.
PlatformEventKind press_p() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_p;
    e.key.keysym.scancode = SDL_SCANCODE_P;
    SDL_PushEvent(&e);
    PlatformEvent event{};
    platform_poll_event(&event);
    return event.kind;
}

// While the game is paused its sounds stand where they are (a looping warning does not sound on
// through the pause), and they go on from there after it.
TEST_F(SdlAudio, APauseHoldsTheSoundsWhereTheyAre) {
    ASSERT_TRUE(platform_window_create("skyframe"));
    ASSERT_TRUE(sound_init());
    std::string path = write_wave(temp("long.wav"), std::vector<int16_t>(MIXER_RATE, 5));
    ASSERT_TRUE(load_wave(&g_sounds[4], path.c_str()));
    play_sound_looping(g_sounds[4]);
    ASSERT_EQ(press_p(), PLATFORM_EVENT_PAUSE);
    SDL_Delay(40); // a callback under way when the pause came ends
    const uint32_t held = position_of(g_sounds[4]);
    SDL_Delay(100);
    EXPECT_EQ(position_of(g_sounds[4]), held);
    EXPECT_TRUE(sound_playing(g_sounds[4]));
    ASSERT_EQ(press_p(), PLATFORM_EVENT_RESUME);
    SDL_Delay(100);
    EXPECT_NE(position_of(g_sounds[4]), held);
    sound_shutdown();
    platform_window_destroy();
}

// No playback device: one line on standard error, and a silent device whose callback still runs
// the mixer, so sounds start and end as they would with one.
TEST_F(SdlAudio, NoDeviceMeansASilentOneThatStillMixes) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(sound_init());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("skyframe: no sound device (", 0), 0u) << said;
    EXPECT_NE(said.find("); playing without sound\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    std::string path = write_wave(temp("silent.wav"), std::vector<int16_t>(4800, 99));
    ASSERT_TRUE(load_wave(&g_sounds[0], path.c_str()));
    play_sound(g_sounds[0]);
    EXPECT_TRUE(sound_playing(g_sounds[0]));
    EXPECT_TRUE(played_out(g_sounds[0]));
}

} // namespace
