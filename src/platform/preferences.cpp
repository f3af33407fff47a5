#include "media/mixer.h"
#include "platform/platform.h"

const char* const KEY_ACTION_NAMES[KEY_ACTIONS] = {"up", "down", "fire", "pause", "mute"};

namespace {
PlatformPreferences g_preferences;

void apply_volume() {
    mixer_set_volume(g_preferences.muted ? 0 : g_preferences.volume);
}
} // namespace

void platform_set_preferences(const PlatformPreferences& preferences) {
    g_preferences = preferences;
    if (g_preferences.volume < 0) g_preferences.volume = 0;
    if (g_preferences.volume > 100) g_preferences.volume = 100;
    apply_volume();
}

const PlatformPreferences& platform_preferences() {
    return g_preferences;
}

void platform_toggle_mute() {
    g_preferences.muted = !g_preferences.muted;
    apply_volume();
}

void platform_note_full_screen(bool full_screen) {
    g_preferences.full_screen = full_screen;
}
