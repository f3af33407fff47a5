// The sound table: the device, one voice per sound, looping, stopping, mixing and the log.
#include "tests/support/sound_files.h"

#include "sound/sound_buffer.h"

namespace {
using namespace wav;
using Frames = std::vector<int16_t>;

// Shutdown empties the table as well as closing the device: both entries loaded here, 0 and 99,
// must read null afterwards.
TEST_F(SoundTest, InitOpensTheDeviceAndShutdownClosesIt) {
    EXPECT_TRUE(sound_init());
    EXPECT_TRUE(headless_audio_open());
    EXPECT_TRUE(headless_message_boxes().empty());
    load(&g_sounds[0], mono16({1}));
    load(&g_sounds[99], mono16({2}));
    sound_shutdown();
    EXPECT_FALSE(headless_audio_open());
    EXPECT_EQ(g_sounds[0], nullptr);
    EXPECT_EQ(g_sounds[99], nullptr);
}

// A failed init reports itself in exactly one message box and leaves nothing behind that blocks a
// second attempt once the device can be opened.
TEST_F(SoundTest, InitWithoutADeviceFails) {
    headless_fail_audio_open(true);
    EXPECT_FALSE(sound_init());
    ASSERT_EQ(headless_message_boxes().size(), 1u);
    EXPECT_EQ(headless_message_boxes()[0].text,
              "DirectSoundが生成できませんDirectSoundの使用が不可能です");
    EXPECT_EQ(headless_message_boxes()[0].caption, "エラー発生");
    // A later try may still succeed.
    headless_fail_audio_open(false);
    EXPECT_TRUE(sound_init());
}

// The second play rewinds the voice after two frames. A second copy would mix 30 with 10 and give
// 40 first; the closing 0 shows that the restarted voice ends by itself.
TEST_F(SoundTest, PlayingTwiceRestartsTheOneVoice) {
    load(&g_sounds[0], mono16({10, 20, 30, 40}));
    play_sound(g_sounds[0]);
    EXPECT_EQ(pull_left(2), (Frames{10, 20}));
    play_sound(g_sounds[0]);
    // From the start again, never two copies summed.
    EXPECT_EQ(pull_left(5), (Frames{10, 20, 30, 40, 0}));
    EXPECT_FALSE(sound_playing(g_sounds[0]));
}

// Pulls of 7 frames over a 3-sample loop end each callback one sample further round (7 % 3 = 1),
// so the 50 callbacks cross the loop point at every offset. Sample i must be 1 + i % 3 with no gap
// or repeat at a callback's edge.
TEST_F(SoundTest, LoopKeepsGoingAcrossCallbacksUntilStopped) {
    load(&g_sounds[4], mono16({1, 2, 3}));
    play_sound_looping(g_sounds[4]);
    Frames heard;
    for (int callback = 0; callback < 50; ++callback) {
        Frames part = pull_left(7); // not a multiple of the sound's length
        heard.insert(heard.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], (int16_t)(1 + i % 3)) << i;
    EXPECT_TRUE(sound_playing(g_sounds[4]));
    stop_sound(g_sounds[4]);
    EXPECT_FALSE(sound_playing(g_sounds[4]));
    EXPECT_EQ(pull_left(3), (Frames{0, 0, 0}));
}

// Seven frames of a 5-sample loop stop at position 2, and stopping does not rewind. The next loop
// would begin with 3 if starting it did not set the position back to 0.
TEST_F(SoundTest, LaterLoopStartsFromTheBeginning) {
    load(&g_sounds[4], mono16({1, 2, 3, 4, 5}));
    play_sound_looping(g_sounds[4]);
    pull(7);
    stop_sound(g_sounds[4]);
    play_sound_looping(g_sounds[4]);
    EXPECT_EQ(pull_left(6), (Frames{1, 2, 3, 4, 5, 1}));
}

// After 3 frames the loop is about to give 2. A plain play must both rewind and drop the looping
// state, hence 1, 2 and then silence instead of another 1.
TEST_F(SoundTest, SinglePlayEndsALoop) {
    load(&g_sounds[4], mono16({1, 2}));
    play_sound_looping(g_sounds[4]);
    pull(3);
    play_sound(g_sounds[4]);
    EXPECT_EQ(pull_left(3), (Frames{1, 2, 0}));
}

// On the left 30000 + 30000 = 60000 is held at 32767, where a 16-bit wrap would give -5536. The
// second frame stays in range, so its sums come through exactly: 20000 - 25000 = -5000 and 100 +
// 100 = 200.
TEST_F(SoundTest, LoudVoicesSaturateInsteadOfWrapping) {
    load(&g_sounds[0], riff_wave(chunk("fmt ", format(2, MIXER_RATE, 16)) +
                                 chunk("data", samples16({30000, -30000, 20000, 100}))));
    load(&g_sounds[1], riff_wave(chunk("fmt ", format(2, MIXER_RATE, 16)) +
                                 chunk("data", samples16({30000, -30000, -25000, 100}))));
    play_sound(g_sounds[0]);
    play_sound(g_sounds[1]);
    EXPECT_EQ(pull(2), (Frames{32767, -32768, -5000, 200}));
}

// The player's volume scales the sum of the voices, which then saturates as before; mute
// silences everything and gives the same volume back when turned off.
TEST_F(SoundTest, VolumeAndMuteScaleTheMix) {
    load(&g_sounds[0], mono16({1000, -1000, 30000}));
    load(&g_sounds[1], mono16({1000, -1000, 30000}));
    struct Case {
        int volume;
        bool muted;
        Frames heard;
    };
    // The third sample fixes the order of the steps: at volume 50 the sum 60000 is scaled to 30000
    // and fits. Saturating first would give about 16383.
    const Case cases[] = {
        {100, false, {2000, -2000, 32767}},
        {50, false, {1000, -1000, 30000}},
        {0, false, {0, 0, 0}},
        {100, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        PlatformPreferences p;
        p.volume = c.volume;
        p.muted = c.muted;
        platform_set_preferences(p);
        play_sound(g_sounds[0]);
        play_sound(g_sounds[1]);
        EXPECT_EQ(pull_left(3), c.heard) << c.volume << (c.muted ? " muted" : "");
    }
    // The last case left the mix muted at volume 100, so this toggle turns the sound on. Hearing
    // 1000 and not 2000 also shows that the second voice ran to its end while muted.
    platform_toggle_mute();
    EXPECT_FALSE(platform_preferences().muted);
    play_sound(g_sounds[0]);
    EXPECT_EQ(pull_left(1), (Frames{1000}));
    platform_toggle_mute();
    play_sound(g_sounds[0]);
    EXPECT_EQ(pull_left(1), (Frames{0}));
}

TEST_F(SoundTest, StopKeepsThePosition) {
    load(&g_sounds[0], mono16({1, 2, 3}));
    play_sound(g_sounds[0]);
    pull(2);
    stop_sound(g_sounds[0]);
    // Read from the voice itself, since a later play rewinds and could not show where the stop
    // left it.
    EXPECT_EQ(g_sounds[0]->voice.position, 2u);
}

// Each voice holds its own bit, 1 to 64, so the full sum is 127 and a lost voice shows as its
// missing bit.
TEST_F(SoundTest, ManyVoicesSoundTogether) {
    for (int i = 0; i < 7; ++i)
        load(&g_sounds[i], mono16({(int16_t)(1 << i)}));
    for (int i = 0; i < 7; ++i)
        play_sound(g_sounds[i]);
    EXPECT_EQ(pull_left(2), (Frames{127, 0}));
}

TEST_F(SoundTest, ReleasedSoundFallsSilentAndItsEntryIgnoresCalls) {
    load(&g_sounds[2], mono16({5, 5, 5}));
    play_sound_looping(g_sounds[2]);
    release_sound(&g_sounds[2]);
    EXPECT_EQ(g_sounds[2], nullptr);
    EXPECT_EQ(pull_left(2), (Frames{0, 0}));
    play_sound(g_sounds[2]);
    play_sound_looping(g_sounds[2]);
    stop_sound(g_sounds[2]);
    release_sound(&g_sounds[2]);
    EXPECT_FALSE(sound_playing(g_sounds[2]));
    // Starts at -1 so that a count which is never written cannot pass for a real one.
    int count = -1;
    sound_log(&count);
    EXPECT_EQ(count, 1); // only the loop on the loaded entry
}

TEST_F(SoundTest, LoadingOverALoadedEntryReplacesItsSound) {
    load(&g_sounds[0], mono16({1, 1}));
    play_sound_looping(g_sounds[0]);
    load(&g_sounds[0], mono16({9}));
    EXPECT_EQ(pull_left(2), (Frames{0, 0})); // the old loop went with its buffer
    play_sound(g_sounds[0]);
    EXPECT_EQ(pull_left(2), (Frames{9, 0}));
}

TEST_F(SoundTest, LogNamesTheEntryOfEachOperation) {
    load(&g_sounds[0], mono16({1}));
    load(&g_sounds[4], mono16({1}));
    // A buffer held outside g_sounds has no entry number, so playing it adds nothing to the log;
    // neither does playing an entry that is null. Five calls therefore leave three events.
    SoundBuffer* outside = nullptr;
    load(&outside, mono16({1}));
    play_sound(g_sounds[0]);
    play_sound_looping(g_sounds[4]);
    play_sound(outside);
    play_sound(g_sounds[5]); // never loaded
    stop_sound(g_sounds[4]);
    int count = 0;
    const SoundEvent* log = sound_log(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(log[0].id, 0);
    EXPECT_EQ(log[0].op, SOUND_OP_PLAY);
    EXPECT_EQ(log[1].id, 4);
    EXPECT_EQ(log[1].op, SOUND_OP_LOOP);
    EXPECT_EQ(log[2].id, 4);
    EXPECT_EQ(log[2].op, SOUND_OP_STOP);
    sound_log_clear();
    sound_log(&count);
    EXPECT_EQ(count, 0);
    // The pointer is a local and not a table entry, so the test releases the buffer itself.
    release_sound(&outside);
}

// Plays five times more than the log can hold; the count must stop at the capacity.
TEST_F(SoundTest, LogKeepsTheFirstOperationsWhenFull) {
    load(&g_sounds[7], mono16({1}));
    for (int i = 0; i < SOUND_LOG_CAPACITY + 5; ++i)
        play_sound(g_sounds[7]);
    int count = 0;
    sound_log(&count);
    EXPECT_EQ(count, SOUND_LOG_CAPACITY);
}

} // namespace
