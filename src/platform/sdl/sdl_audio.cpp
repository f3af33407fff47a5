#include "media/mixer.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <string>

namespace {
SDL_AudioDeviceID g_device;
bool g_paused; // the game is paused: a device opened meanwhile starts paused as well

void fill(void*, Uint8* stream, int bytes) {
    mixer_mix((int16_t*)stream, bytes / (int)(MIXER_CHANNELS * sizeof(int16_t)));
}

// The default playback device of the given driver (null: the first that works), started.
SDL_AudioDeviceID open_device(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    // Only the audio subsystem: never joystick or game controller.
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) return 0;
    SDL_AudioSpec want{};
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 512; // about 10 ms: a shot is heard in the tick that fired it
    want.callback = fill;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's format
    // stays the one the buffers were converted to at load time.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(device, g_paused ? 1 : 0);
    return device;
}
} // namespace

// Without a playback device (no sound card, no audio server, a busy device) the game goes on
// with SDL's silent driver, whose callback runs the mixer at the real rate: sounds start, play
// and end just as they would, unheard.
bool platform_audio_open() {
    if (g_device) return true;
    if ((g_device = open_device(nullptr))) return true;
    const std::string reason = SDL_GetError();
    if ((g_device = open_device("dummy"))) {
        std::fprintf(stderr, "skyframe: no sound device (%s); playing without sound\n",
                     reason.c_str());
        return true;
    }
    platform_set_cause("no sound device (%s), and no silent one either (%s)", reason.c_str(),
                       SDL_GetError());
    return false;
}

void platform_audio_close() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_audio_pause(bool paused) {
    g_paused = paused;
    if (g_device) SDL_PauseAudioDevice(g_device, paused ? 1 : 0);
}

void platform_audio_lock() {
    if (g_device) SDL_LockAudioDevice(g_device);
}

void platform_audio_unlock() {
    if (g_device) SDL_UnlockAudioDevice(g_device);
}
