#include "shell/settings.h"

#include "platform/echoed_text.h"
#include "platform/file_replace.h"
#include "platform/whole_file.h"
#include "platform/xdg_base_dir.h"
#include "records/ghost.h"
#include "run/stage_pack.h"
#include "shell/game_speed.h"
#include "shell/options.h"

#include <sstream>

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool parse_switch(const std::string& text, bool* value) {
    const bool on = text == "true" || text == "yes" || text == "on" || text == "1";
    const bool off = text == "false" || text == "no" || text == "off" || text == "0";
    if (on || off) *value = on;
    return on || off;
}

// "keys.fire" and the like: the action it names.
bool key_action_of(const std::string& key, int* action) {
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (key == std::string("keys.") + KEY_ACTION_NAMES[a]) *action = a;
    return key.rfind("keys.", 0) == 0 && *action >= 0;
}

// One line into *p; false with the reason in *why.
bool read_line(const std::string& raw, PlatformPreferences* p, std::string* why) {
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') return true;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        *why = "not a 'key = value' line";
        return false;
    }
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    bool ok;
    int action = -1;
    GhostMode ghost;
    if (key == "fullscreen")
        ok = parse_switch(value, &p->full_screen);
    else if (key == "mute")
        ok = parse_switch(value, &p->muted);
    else if (key == "volume")
        ok = parse_volume(value, &p->volume);
    else if (key == "timer")
        ok = parse_switch(value, &p->timer);
    else if (key == "ghost")
        ok = parse_ghost_mode(value, &ghost) && !(p->ghost = value).empty();
    else if (key == "show_keys")
        ok = parse_switch(value, &p->show_keys);
    else if (key == "scale")
        ok = parse_scale(value, &p->scale);
    else if (key == "speed")
        ok = parse_game_speed(value.c_str(), &p->speed);
    else if (key == "aim")
        ok = parse_switch(value, &p->aim);
    else if (key == "fire") {
        ok = value == "hold" || value == "toggle";
        if (ok) p->fire_toggle = value == "toggle";
    } else if (key == "render")
        ok = parse_render(value, &p->render);
    else if (key == "stages") {
        ShippedSet set = SET_CLASSIC;
        ok = parse_shipped_set(value, &set);
        p->expert_stages = set == SET_EXPERT;
    } else if (key == "hub" || key == "hub_name") {
        if (key == "hub")
            p->hub = value; // empty: no hub
        else
            p->hub_name = value;
        ok = true;
    } else if (key_action_of(key, &action))
        ok = !(p->keys[action] = value).empty();
    else {
        *why = "unknown key " + quoted(key);
        return false;
    }
    if (!ok) *why = quoted(value) + " is not a value for " + key;
    return ok;
}

} // namespace

std::string settings_path(std::string* note) {
    const std::string base = xdg_base_dir("XDG_CONFIG_HOME", ".config", note);
    if (base.empty()) {
        *note += "; the settings are neither read nor kept";
        return "";
    }
    return base + "/skyframe/settings.ini";
}

SettingsRead read_settings(const std::string& path, PlatformPreferences* preferences,
                           std::string* error) {
    // A few lines at most: a file far larger is nothing the game wrote, and is not read whole.
    constexpr size_t MOST = 65536;
    std::string text, why;
    const std::string shown = printable(path);
    switch (read_whole_file(path.c_str(), &text, &why, MOST)) {
    case WHOLE_FILE_OK:
        break;
    case WHOLE_FILE_MISSING:
        return SETTINGS_READ;
    case WHOLE_FILE_NOT_REGULAR:
        *error = shown + ": not a regular file; the settings are neither read nor kept";
        return SETTINGS_NOT_A_FILE;
    case WHOLE_FILE_TOO_LARGE:
    case WHOLE_FILE_UNREADABLE:
        *error = shown + ": " + why;
        return SETTINGS_BROKEN;
    }

    PlatformPreferences read = *preferences;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string why;
        if (!read_line(line, &read, &why)) {
            *error = shown + ": line " + std::to_string(number) + ": " + why;
            return SETTINGS_BROKEN;
        }
    }
    *preferences = read;
    return SETTINGS_READ;
}

bool write_settings(const std::string& path, const PlatformPreferences& p, std::string* error) {
    if (!make_folders_above(path, error)) return false;
    std::ostringstream out;
    out << "# skyframe's settings, written when the game closes\n"
        << "fullscreen = " << (p.full_screen ? "true" : "false") << "\n"
        << "mute = " << (p.muted ? "true" : "false") << "\n"
        << "volume = " << p.volume << "\n"
        << "scale = " << SCALE_NAMES[p.scale] << "\n"
        << "render = " << RENDER_NAMES[p.render] << "\n"
        << "timer = " << (p.timer ? "true" : "false") << "\n"
        << "stages = " << SHIPPED_SET_NAMES[p.expert_stages ? SET_EXPERT : SET_CLASSIC] << "\n";
    // Only a slowed game says its speed: full speed is what a file without the line means.
    if (p.speed != 100) out << "speed = " << p.speed << "\n";
    if (p.aim) out << "aim = on\n";
    if (p.fire_toggle) out << "fire = toggle\n";
    // Written once turned on, so that older settings files stay as they were.
    if (p.ghost != ghost_mode_name(GHOST_OFF)) out << "ghost = " << p.ghost << "\n";
    if (p.show_keys) out << "show_keys = true\n";
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (!p.keys[a].empty()) out << "keys." << KEY_ACTION_NAMES[a] << " = " << p.keys[a] << "\n";
    if (!p.hub.empty()) out << "hub = " << p.hub << "\n";
    if (!p.hub_name.empty()) out << "hub_name = " << p.hub_name << "\n";
    return replace_file(path, out.str(), 0644, error);
}
