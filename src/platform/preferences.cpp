/*
 * Keeps the single copy of the player's preferences, which the setters change before passing the
 * resulting volume to the mixer; a full-screen change is only recorded.
 */
#include "media/mixer.h"
#include "platform/platform.h"

const char* const KEY_ACTION_NAMES[KEY_ACTIONS] = {"up", "down", "fire", "pause", "mute"};
const char* const SCALE_NAMES[2] = {"sharp", "integer"};
const char* const RENDER_NAMES[3] = {"auto", "gpu", "cpu"};

namespace {
// The value whose name the text is.
template <typename Value, int N>
bool parse_name(const std::string& text, const char* const (&names)[N], Value* value) {
    // The index becomes the enum value, so each name table must keep its enum's order: "gpu" at
    // index 1 gives RENDER_GPU.
    for (int i = 0; i < N; ++i)
        if (text == names[i]) {
            *value = (Value)i;
            return true;
        }
    return false;
}
} // namespace

bool parse_scale(const std::string& text, PlatformScale* scale) {
    return parse_name(text, SCALE_NAMES, scale);
}

bool parse_render(const std::string& text, PlatformRender* render) {
    return parse_name(text, RENDER_NAMES, render);
}

namespace {
PlatformPreferences g_preferences;

void apply_volume() {
    // Muting leaves the stored volume alone: at 70 the mixer gets 0, and 70 again once unmuted.
    mixer_set_volume(g_preferences.muted ? 0 : g_preferences.volume);
}
} // namespace

void platform_set_preferences(const PlatformPreferences& preferences) {
    g_preferences = preferences;
    // Clamped before apply_volume, so 130 is stored and sent as 100.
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
