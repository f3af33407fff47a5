#include "platform/audio.h"
#include "platform/mixer.h"
#include "platform/sdl/sdl_backend.h"

namespace {
SDL_AudioDeviceID g_device;

void fill(void*, Uint8* stream, int bytes) {
    mixer_mix((int16_t*)stream, bytes / (int)(MIXER_CHANNELS * sizeof(int16_t)));
}
} // namespace

bool platform_audio_open() {
    if (g_device) return true;
    // Only the audio subsystem: never joystick or game controller.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 512; // about 10 ms: a shot is heard in the tick that fired it
    want.callback = fill;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's format
    // stays the one the buffers were converted to at load time.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!g_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void platform_audio_close() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void platform_audio_lock() {
    if (g_device) SDL_LockAudioDevice(g_device);
}

void platform_audio_unlock() {
    if (g_device) SDL_UnlockAudioDevice(g_device);
}
