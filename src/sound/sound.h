// Sound effects: the sound table, the WAV loader, and one voice per loaded sound.
#pragma once

struct SoundBuffer;

constexpr int SOUND_ENTRIES = 100;
extern SoundBuffer* g_sounds[SOUND_ENTRIES];

bool sound_init();
void sound_shutdown();
// Loads a PCM WAV file into an empty entry; false (after a message box) on any failure.
bool load_wave(SoundBuffer** entry, const char* path);
void release_sound(SoundBuffer** entry);
// Each does nothing for a null buffer.
void play_sound(SoundBuffer* buffer);
void play_sound_looping(SoundBuffer* buffer);
void stop_sound(SoundBuffer* buffer);
