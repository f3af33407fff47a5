/*
 * Turns a WAV file into a SoundBuffer that owns its samples in the mixer's format. load_wave
 * empties the entry, opens and parses the file, has make_buffer check and convert the sound, and
 * fills the entry only once all of that has succeeded. A failure shows a message box and returns
 * false, leaving the entry null.
 */
#include "sound/sound.h"

#include "media/pcm_convert.h"
#include "media/riff_reader.h"
#include "platform/data_file.h"
#include "platform/error_box.h"
#include "platform/platform.h"
#include "sound/sound_buffer.h"

#include <cstdlib>
#include <string>

namespace {
// The longest sound a buffer holds: about 5.8 minutes at the mixer's rate.
constexpr uint64_t MAX_BUFFER_FRAMES = (uint64_t)1 << 24;

const char* message_of(WaveStatus status) {
    switch (status) {
    case WAVE_NOT_FOUND:
        return "ウエイブファイルが見つかりません";
    case WAVE_NO_FORMAT:
        return "ウエイブフォーマットを読み込めません";
    case WAVE_NOT_PCM:
        return "不正なウエイブフォーマットです";
    case WAVE_NO_ACCESS:
        return "ウエイブファイルにアクセスできません";
    case WAVE_NO_DATA:
        return "ウエイブファイルにデータがありません";
    case WAVE_SHORT_DATA:
    case WAVE_OK:
        break;
    }
    return "ウエイブデータ読み込みに失敗しました";
}

// The line on standard error beside the message box.
const char* reason_of(WaveStatus status) {
    switch (status) {
    case WAVE_NOT_FOUND:
        return "not a RIFF WAVE file";
    case WAVE_NO_FORMAT:
        return "format chunk cut short";
    case WAVE_NOT_PCM:
        return "not PCM sound";
    case WAVE_NO_ACCESS:
        return "format chunk runs past the end of the file";
    case WAVE_NO_DATA:
        return "no data chunk";
    case WAVE_SHORT_DATA:
    case WAVE_OK:
        break;
    }
    return "data chunk cut short";
}

// Compares the entry's own address, not the buffer it points to, so it works while the entry is
// still null. An entry outside g_sounds gives -1, which keeps its buffer out of the sound log.
int table_index(SoundBuffer** entry) {
    for (int i = 0; i < SOUND_ENTRIES; ++i)
        if (entry == &g_sounds[i]) return i;
    return -1;
}

// The buffer for the file's samples in the mixer's format; null for a format the mixer cannot
// take (only 8- and 16-bit PCM, mono or stereo, 100 to 200000 Hz) or when memory runs out.
SoundBuffer* make_buffer(const WaveData& wave) {
    const WaveFormat& f = wave.format;
    if ((f.channels != 1 && f.channels != 2) || (f.bits_per_sample != 8 && f.bits_per_sample != 16))
        return nullptr;
    // A 16-bit stereo frame must be 2 * 16 / 8 = 4 bytes. Passing this check also means
    // block_align is not zero in the division below.
    if (f.block_align != f.channels * f.bits_per_sample / 8) return nullptr;
    if (f.samples_per_sec < 100 || f.samples_per_sec > 200000) return nullptr;
    // Whole frames only: 10 bytes of 4-byte frames count as 2 frames, and the last 2 bytes are
    // left out.
    PcmSound pcm{wave.bytes, wave.size / f.block_align, f.channels, f.bits_per_sample,
                 f.samples_per_sec};
    uint64_t frames = pcm_mixer_frames(pcm.frames, pcm.rate);
    // Checked before allocating: the limit bounds the malloc below and lets the frame count fit
    // the 32 bits of voice.frames.
    if (frames == 0 || frames > MAX_BUFFER_FRAMES) return nullptr;
    // Zeroed memory, so the voice starts out not playing.
    auto* buffer = (SoundBuffer*)std::calloc(1, sizeof(SoundBuffer));
    auto* samples = (int16_t*)std::malloc(frames * MIXER_CHANNELS * sizeof(int16_t));
    if (!buffer || !samples) {
        // One of the two may have succeeded; free accepts null for the other.
        std::free(buffer);
        std::free(samples);
        return nullptr;
    }
    pcm_to_mixer(pcm, samples);
    buffer->samples = samples;
    buffer->voice.samples = samples;
    buffer->voice.frames = (uint32_t)frames;
    return buffer;
}
} // namespace

bool load_wave(SoundBuffer** entry, const char* path) {
    release_sound(entry); // an entry owns its buffer: never leak one by loading over it
    std::string why;
    FILE* file = path ? open_data_file(path, &why) : nullptr;
    if (!file) {
        if (path) report_load_failure(path, why);
        platform_message_box("ファイルオープンに失敗しました", nullptr, false);
        return false;
    }
    WaveData wave;
    WaveStatus status = read_wave(file, &wave);
    std::fclose(file);
    if (status != WAVE_OK) {
        report_load_failure(path, reason_of(status));
        return error_box(message_of(status));
    }
    SoundBuffer* buffer = make_buffer(wave);
    // The converted samples are a separate block, so the file's bytes can go whether or not
    // make_buffer succeeded; wave.format stays readable for the message below.
    std::free(wave.bytes);
    if (!buffer) {
        const WaveFormat& f = wave.format;
        report_load_failure(path, std::to_string(f.channels) + " channels of " +
                                      std::to_string(f.bits_per_sample) + "-bit samples at " +
                                      std::to_string(f.samples_per_sec) +
                                      " Hz: the mixer plays mono or stereo, 8 or 16 bits, 100 to "
                                      "200000 Hz, up to 5 minutes (or memory ran out)");
        return error_box("サウンドバッファの生成に失敗しました");
    }
    buffer->id = table_index(entry);
    *entry = buffer;
    return true;
}
