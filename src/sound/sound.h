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
// Whether play_sound and play_sound_looping start (and log) anything: a host that runs the game
// unheard for a moment, as the check of a record's replay does, clears it and sets it again.
extern bool g_play_sounds;
// Each does nothing for a null buffer.
void play_sound(SoundBuffer* buffer);
void play_sound_looping(SoundBuffer* buffer);
void stop_sound(SoundBuffer* buffer);

// Whether the buffer's voice is sounding right now (false for a null buffer).
bool sound_playing(const SoundBuffer* buffer);

// The log of sound operations on buffers of the sound table, for tools that print what each
// tick played. Calls on a null buffer, or on a buffer loaded outside the table, are not logged.
enum SoundOp : int { SOUND_OP_PLAY = 0, SOUND_OP_LOOP = 1, SOUND_OP_STOP = 2 };
struct SoundEvent {
    int id; // the entry's index in g_sounds
    int op; // SoundOp
};
// Operations past this many since the last clear are dropped.
constexpr int SOUND_LOG_CAPACITY = 64;
// The operations since the last clear, oldest first; their number in *count.
const SoundEvent* sound_log(int* count);
void sound_log_clear();
