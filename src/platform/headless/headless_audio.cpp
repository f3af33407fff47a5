/*
 * Stands in for a sound device with two flags, while mixing runs only when a caller pulls frames,
 * on that caller's thread.
 */
#include "media/mixer.h"
#include "platform/audio.h"
#include "platform/headless/headless.h"

namespace {
bool g_fail_open;
bool g_open;
} // namespace

void headless_fail_audio_open(bool fail) {
    g_fail_open = fail;
}
bool headless_audio_open() {
    return g_open;
}
void headless_audio_reset() {
    g_fail_open = false;
    g_open = false;
}
void headless_pull_audio(int16_t* out, int frames) {
    mixer_mix(out, frames);
}

bool platform_audio_open() {
    // A refused open leaves g_open as it was.
    if (g_fail_open) return false;
    g_open = true;
    return true;
}

void platform_audio_close() {
    g_open = false;
}
// One thread pulls and plays: nothing to lock.
void platform_audio_lock() {}
void platform_audio_unlock() {}
