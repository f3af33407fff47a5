#include "shell/settings.h"

#include "shell/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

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
    if (key == "fullscreen")
        ok = parse_switch(value, &p->full_screen);
    else if (key == "mute")
        ok = parse_switch(value, &p->muted);
    else if (key == "volume")
        ok = parse_volume(value, &p->volume);
    else if (key == "scale")
        ok = parse_scale(value, &p->scale);
    else if (key_action_of(key, &action))
        ok = !(p->keys[action] = value).empty();
    else {
        *why = "unknown key '" + key + "'";
        return false;
    }
    if (!ok) *why = "'" + value + "' is not a value for " + key;
    return ok;
}

} // namespace

std::string settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return "";
        base = std::string(home) + "/.config";
    }
    return base + "/skyframe/settings.ini";
}

bool read_settings(const std::string& path, PlatformPreferences* preferences, std::string* error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::ifstream in(path);
    if (!fs::is_regular_file(path, ec) || !in) {
        *error = path + ": cannot be read";
        return false;
    }
    PlatformPreferences read = *preferences;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string why;
        if (!read_line(line, &read, &why)) {
            *error = path + ": line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    *preferences = read;
    return true;
}

bool write_settings(const std::string& path, const PlatformPreferences& p, std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written beside the old file and renamed over it: a full disk never leaves half a file.
    const std::string fresh = path + ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << "# skyframe's settings, written when the game closes\n"
            << "fullscreen = " << (p.full_screen ? "true" : "false") << "\n"
            << "mute = " << (p.muted ? "true" : "false") << "\n"
            << "volume = " << p.volume << "\n"
            << "scale = " << SCALE_NAMES[p.scale] << "\n";
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (!p.keys[a].empty())
                out << "keys." << KEY_ACTION_NAMES[a] << " = " << p.keys[a] << "\n";
        out.close();
        if (!out) {
            *error = "cannot write " + fresh + ": " + std::strerror(errno);
            std::remove(fresh.c_str());
            return false;
        }
    }
    fs::rename(fresh, path, ec);
    if (ec) {
        *error = "cannot write " + path + ": " + ec.message();
        std::remove(fresh.c_str());
    }
    return !ec;
}
