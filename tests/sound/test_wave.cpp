// WAV files: which load (PCM in a RIFF WAVE form, the first chunk taken as the format), and the
// message each failing one shows.
#include "tests/support/sound_files.h"

namespace {
using namespace wav;

// Four mono samples, 8 bytes. Their values differ in size and sign, so a load that starts at the
// wrong byte is heard in the playback check.
const std::string DATA = chunk("data", samples16({100, -200, 300, -400}));
const std::string FMT16 = chunk("fmt ", format(1, MIXER_RATE, 16));

// One file and its expected outcome. The name also becomes the gtest case name, so it must be
// unique and keep to letters, digits and underscores.
struct WaveCase {
    const char* name;
    std::string file;
    const char* message;         // null when the file loads
    const char* cause = nullptr; // what the English line under the box says after the file's name
};

// The first chunk is read as the format whatever it is called, so a leading LIST fails as not PCM.
// A 16-byte format loads when more bytes follow it in the file, even bytes outside the form, but
// counts as cut short when the file ends right after it. Chunks of 7 and 3 bytes check that odd
// lengths are stepped over correctly.
std::vector<WaveCase> wave_cases() {
    // Sizes are wrong on purpose in the cut-short cases: data_cut_short claims 8 bytes and holds
    // 4, and the four-gigabyte claim has 2 bytes behind it. In block_align_disagrees the header
    // gives 4 bytes a frame where mono 16-bit samples take 2.
    return {
        {"standard_16_byte_format", riff_wave(FMT16 + DATA), nullptr},
        {"format_with_cb_size",
         riff_wave(chunk("fmt ", format(1, MIXER_RATE, 16) + le(0, 2)) + DATA), nullptr},
        {"first_chunk_is_the_format_whatever_its_name",
         riff_wave(chunk("junk", format(1, MIXER_RATE, 16)) + DATA), nullptr},
        {"chunks_between_format_and_data",
         riff_wave(FMT16 + chunk("LIST", "INFOodd") + chunk("fact", le(4, 4)) + DATA), nullptr},
        {"other_top_level_chunks_before_the_form",
         chunk("JUNK", "abc") + chunk("RIFF", "AVI " + FMT16) + riff_wave(FMT16 + DATA), nullptr},
        {"list_chunk_first",
         riff_wave(chunk("LIST", "INFO" + chunk("INAM", "bang")) + FMT16 + DATA),
         "不正なウエイブフォーマットです", "not PCM sound"},
        {"compressed_tag", riff_wave(chunk("fmt ", format(1, MIXER_RATE, 4, 0x11)) + DATA),
         "不正なウエイブフォーマットです", "not PCM sound"},
        {"not_a_riff_file", "just some text, nothing like a wave file",
         "ウエイブファイルが見つかりません", "not a RIFF WAVE file"},
        {"riff_of_another_form", chunk("RIFF", "AVI " + FMT16 + DATA),
         "ウエイブファイルが見つかりません", "not a RIFF WAVE file"},
        {"empty_form", riff_wave(""), "ウエイブファイルが見つかりません", "not a RIFF WAVE file"},
        {"format_cut_short", riff_wave(chunk("fmt ", le(1, 2) + le(1, 2) + le(MIXER_RATE, 4))),
         "ウエイブフォーマットを読み込めません", "format chunk cut short"},
        {"16_byte_format_at_the_end_of_the_file", riff_wave(FMT16),
         "ウエイブフォーマットを読み込めません", "format chunk cut short"},
        {"format_runs_past_the_end_of_the_file",
         "RIFF" + le(1000, 4) + "WAVE" + "fmt " + le(900, 4) + format(1, MIXER_RATE, 16) + le(0, 2),
         "ウエイブファイルにアクセスできません", "runs past the end of the file"},
        {"no_data_chunk", riff_wave(FMT16 + chunk("LIST", "INFO")),
         "ウエイブファイルにデータがありません", "no data chunk"},
        {"data_outside_the_form", riff_wave(FMT16) + DATA, "ウエイブファイルにデータがありません",
         "no data chunk"},
        {"data_cut_short", riff_wave(FMT16 + "data" + le(8, 4) + samples16({1, 2})),
         "ウエイブデータ読み込みに失敗しました", "data chunk cut short"},
        {"data_claims_four_gigabytes",
         riff_wave(FMT16 + "data" + le(0xFFFFFFF0u, 4) + samples16({1})),
         "ウエイブデータ読み込みに失敗しました", "data chunk cut short"},
        {"empty_data", riff_wave(FMT16 + chunk("data", "")), "サウンドバッファの生成に失敗しました",
         "1 channels of 16-bit samples at 48000 Hz"},
        {"24_bit_samples", riff_wave(chunk("fmt ", format(1, MIXER_RATE, 24)) + DATA),
         "サウンドバッファの生成に失敗しました", "24-bit samples"},
        {"three_channels", riff_wave(chunk("fmt ", format(3, MIXER_RATE, 16)) + DATA),
         "サウンドバッファの生成に失敗しました", "3 channels"},
        {"rate_zero", riff_wave(chunk("fmt ", format(1, 0, 16)) + DATA),
         "サウンドバッファの生成に失敗しました", "at 0 Hz"},
        {"block_align_disagrees",
         riff_wave(chunk("fmt ", le(1, 2) + le(1, 2) + le(MIXER_RATE, 4) + le(MIXER_RATE, 4) +
                                     le(4, 2) + le(16, 2)) +
                   DATA),
         "サウンドバッファの生成に失敗しました", "the mixer plays mono or stereo"},
    };
}

class WaveFile : public SoundTest, public ::testing::WithParamInterface<WaveCase> {};

// A null message selects the success path, which ends early; every other case must fail, leave the
// entry null and show one box.
TEST_P(WaveFile, LoadsOrShowsItsMessage) {
    const WaveCase& c = GetParam();
    SoundBuffer** entry = &g_sounds[3];
    const std::string path = write("case.wav", c.file);
    bool loaded = load_wave(entry, path.c_str());
    if (!c.message) {
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(headless_message_boxes().empty());
        // The samples themselves arrive, whatever chunks lay around them.
        play_sound(*entry);
        // The fifth frame is silence, which shows that the sound ends with its data and takes in
        // no bytes of a neighbouring chunk.
        EXPECT_EQ(pull_left(5), (std::vector<int16_t>{100, -200, 300, -400, 0}));
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(*entry, nullptr);
    ASSERT_EQ(headless_message_boxes().size(), 1u);
    const HeadlessMessageBox& box = headless_message_boxes()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "エラー発生");
    EXPECT_TRUE(box.owned);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // cause begins with the path.
    EXPECT_EQ(box.cause.rfind(path + ": ", 0), 0u) << box.cause;
    // Only a part of the cause is compared, so a case names just the words that tell its failure
    // apart.
    EXPECT_NE(box.cause.find(c.cause), std::string::npos) << box.cause;
}

INSTANTIATE_TEST_SUITE_P(Files, WaveFile, ::testing::ValuesIn(wave_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gets a different box from a file with bad contents: no caption and
// no owner. Its cause ends with the system's own error text.
TEST_F(SoundTest, MissingFileShowsThePlainBox) {
    EXPECT_FALSE(load_wave(&g_sounds[0], (dir_ + "/nothing.wav").c_str()));
    EXPECT_EQ(g_sounds[0], nullptr);
    ASSERT_EQ(headless_message_boxes().size(), 1u);
    const HeadlessMessageBox& box = headless_message_boxes()[0];
    EXPECT_EQ(box.text, "ファイルオープンに失敗しました");
    EXPECT_FALSE(box.has_caption);
    EXPECT_FALSE(box.owned);
    EXPECT_EQ(box.cause, dir_ + "/nothing.wav: cannot open: No such file or directory");
}

TEST_F(SoundTest, BackslashesInThePathSeparateDirectories) {
    std::filesystem::create_directory(dir_ + "/sound");
    write("sound/sound_00.wav", mono16({7}));
    // The path given to load_wave is relative, so the scratch folder has to be the current one.
    // With a backslash taken as an ordinary character, the name would match no file there.
    scratch_.enter();
    EXPECT_TRUE(load_wave(&g_sounds[0], "sound\\sound_00.wav"));
}

// A failed load does not keep the earlier sound: the entry is null afterwards, so callers cannot
// go on playing what was there before.
TEST_F(SoundTest, FailedLoadEmptiesALoadedEntry) {
    load(&g_sounds[1], mono16({1, 2}));
    EXPECT_FALSE(load_wave(&g_sounds[1], write("bad.wav", riff_wave(FMT16)).c_str()));
    EXPECT_EQ(g_sounds[1], nullptr);
}

// Damaged files: whatever the bytes, a load either succeeds or shows exactly one message and
// leaves the entry empty (run under the sanitizers, this also watches every read).
TEST_F(SoundTest, DamagedFilesFailCleanly) {
    const std::string good = riff_wave(FMT16 + chunk("LIST", "INFOabc") + DATA);
    // A fixed seed gives the same files on every run, so the round number printed by a failure is
    // enough to find the file again.
    uint32_t seed = 12345;
    // A linear congruential generator in wrapping 32-bit arithmetic. The low 8 bits are dropped
    // because they repeat after short periods, which would show in the small remainders taken
    // below.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int round = 0; round < 2000; ++round) {
        std::string file = good;
        // Overwrites one to four bytes; the number is drawn once, before the loop.
        for (int k = 0, hits = 1 + (int)(next() % 4); k < hits; ++k)
            file[next() % file.size()] = (char)next();
        // About one round in four also cuts the file, to any length from 0 to one byte less than
        // the whole.
        if (next() % 4 == 0) file.resize(next() % file.size());
        // Emptied each round so that the size checked below counts this load's boxes alone.
        headless_message_boxes().clear();
        bool loaded = load_wave(&g_sounds[0], write("damaged.wav", file).c_str());
        ASSERT_EQ(headless_message_boxes().size(), loaded ? 0u : 1u) << round;
        ASSERT_EQ(g_sounds[0] != nullptr, loaded) << round;
        // Runs after failed loads too, since a null entry ignores the call; after a successful one
        // it makes the mixer read the damaged sound's samples.
        play_sound(g_sounds[0]);
        pull(8);
        release_sound(&g_sounds[0]);
    }
}

} // namespace
