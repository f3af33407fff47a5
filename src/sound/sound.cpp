/*
 * Plays and stops loaded sounds through one voice per buffer and keeps a bounded log of the
 * operations on table sounds. Play and stop calls change the voice under the platform's audio lock
 * and add the log entry after releasing it. sound_init opens the device once; sound_shutdown
 * releases the table's buffers before closing it.
 */
#include "sound/sound.h"

#include "platform/audio.h"
#include "platform/error_box.h"
#include "sound/sound_buffer.h"

#include <cstdlib>

SoundBuffer* g_sounds[SOUND_ENTRIES];
bool g_play_sounds = true;

namespace {
bool g_device_open;
SoundEvent g_log[SOUND_LOG_CAPACITY];
int g_log_count;

// Buffers loaded outside the table carry a negative id and are skipped. Once the log is full, new
// events are dropped and the earlier ones stay.
void note(const SoundBuffer* buffer, SoundOp op) {
    if (buffer->id < 0 || g_log_count == SOUND_LOG_CAPACITY) return;
    g_log[g_log_count++] = {buffer->id, op};
}

void halt(SoundBuffer* buffer) {
    platform_audio_lock();
    mixer_stop(&buffer->voice);
    platform_audio_unlock();
}

void start(SoundBuffer* buffer, bool looping) {
    // Muting holds back new sounds only: stop_sound still halts and logs while g_play_sounds is
    // false.
    if (!buffer || !g_play_sounds) return;
    platform_audio_lock();
    mixer_play(&buffer->voice, looping);
    platform_audio_unlock();
    note(buffer, looping ? SOUND_OP_LOOP : SOUND_OP_PLAY);
}
} // namespace

bool sound_init() {
    if (g_device_open) return true;
    if (!platform_audio_open())
        return error_box("DirectSoundが生成できませんDirectSoundの使用が不可能です");
    g_device_open = true;
    return true;
}

void sound_shutdown() {
    for (SoundBuffer*& entry : g_sounds)
        release_sound(&entry);
    if (g_device_open) platform_audio_close();
    g_device_open = false;
}

void release_sound(SoundBuffer** entry) {
    SoundBuffer* buffer = *entry;
    if (!buffer) return;
    halt(buffer); // out of the mixer before the samples go
    std::free(buffer->samples);
    std::free(buffer);
    *entry = nullptr;
}

void play_sound(SoundBuffer* buffer) {
    start(buffer, false);
}
void play_sound_looping(SoundBuffer* buffer) {
    start(buffer, true);
}

void stop_sound(SoundBuffer* buffer) {
    if (!buffer) return;
    halt(buffer);
    note(buffer, SOUND_OP_STOP);
}

bool sound_playing(const SoundBuffer* buffer) {
    if (!buffer) return false;
    platform_audio_lock();
    bool playing = buffer->voice.playing;
    platform_audio_unlock();
    return playing;
}

const SoundEvent* sound_log(int* count) {
    *count = g_log_count;
    return g_log;
}

void sound_log_clear() {
    g_log_count = 0;
}
