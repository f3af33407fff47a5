/*
 * Reads and writes the settings file through one table, SETTING_KEYS, which pairs a key's name
 * with its reader and writer. read_settings splits the text into lines and read_line hands each
 * value to the table or to the action keys. write_settings goes the other way, building the text
 * from the preferences and replacing the file with it. Reading is all or nothing: one bad line and
 * the caller's preferences stay untouched.
 */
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
    // The carriage return is among the blanks, so a file with CRLF line ends reads the same.
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // A character that is not blank exists by now, so the last one is found too: "  on\r" has
    // first 2 and last 3, which gives the 2 characters "on".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Accepts these exact lower-case words only; for anything else *value is left alone and false is
// returned.
bool parse_switch(const std::string& text, bool* value) {
    const bool on = text == "true" || text == "yes" || text == "on" || text == "1";
    const bool off = text == "false" || text == "no" || text == "off" || text == "0";
    if (on || off) *value = on;
    return on || off;
}

std::string switch_text(bool on) {
    return on ? "true" : "false";
}

// The file's keys in the order they are written: how each is read into the preferences and
// written from them. A key whose text is empty is left out, at the value a file without it
// means (full speed, no ghost, no hub); so older files stay as they were. The actions' own keys
// (keys.fire, ...) come before those after_keys.
struct SettingKey {
    const char* name;
    // Returns false to refuse the value, which makes read_line fail and with it the reading of the
    // file.
    bool (*read)(const std::string& value, PlatformPreferences* p);
    // Text written here must be accepted by read in the same row, or the next start would find the
    // file broken.
    std::string (*write)(const PlatformPreferences& p);
    // Splits the table into the two passes of setting_lines that write_settings makes around the
    // actions' keys.
    bool after_keys;
};
// Names are matched exactly, and the order of the rows is the order of the lines in the file
// within each pass.
const SettingKey SETTING_KEYS[] = {
    {"fullscreen",
     [](const std::string& v, PlatformPreferences* p) { return parse_switch(v, &p->full_screen); },
     [](const PlatformPreferences& p) { return switch_text(p.full_screen); }, false},
    {"mute",
     [](const std::string& v, PlatformPreferences* p) { return parse_switch(v, &p->muted); },
     [](const PlatformPreferences& p) { return switch_text(p.muted); }, false},
    {"volume",
     [](const std::string& v, PlatformPreferences* p) { return parse_volume(v, &p->volume); },
     [](const PlatformPreferences& p) { return std::to_string(p.volume); }, false},
    {"scale",
     [](const std::string& v, PlatformPreferences* p) { return parse_scale(v, &p->scale); },
     [](const PlatformPreferences& p) { return std::string(SCALE_NAMES[p.scale]); }, false},
    {"render",
     [](const std::string& v, PlatformPreferences* p) { return parse_render(v, &p->render); },
     [](const PlatformPreferences& p) { return std::string(RENDER_NAMES[p.render]); }, false},
    {"timer",
     [](const std::string& v, PlatformPreferences* p) { return parse_switch(v, &p->timer); },
     [](const PlatformPreferences& p) { return switch_text(p.timer); }, false},
    {"stages",
     [](const std::string& v, PlatformPreferences* p) {
         // A refused name leaves the classic set here, but the false returned makes read_settings
         // drop the whole copy.
         ShippedSet set = SET_CLASSIC;
         const bool ok = parse_shipped_set(v, &set);
         p->expert_stages = set == SET_EXPERT;
         return ok;
     },
     [](const PlatformPreferences& p) {
         return std::string(SHIPPED_SET_NAMES[p.expert_stages ? SET_EXPERT : SET_CLASSIC]);
     },
     false},
    {"speed",
     [](const std::string& v, PlatformPreferences* p) {
         return parse_game_speed(v.c_str(), &p->speed);
     },
     [](const PlatformPreferences& p) {
         // A speed of 100 gives no line at all, while 50 would give "speed = 50".
         return p.speed == 100 ? std::string() : std::to_string(p.speed);
     },
     false},
    {"palette",
     [](const std::string& v, PlatformPreferences* p) {
         return parse_presented_palette(v.c_str(), &p->palette);
     },
     [](const PlatformPreferences& p) {
         return p.palette == PALETTE_DESIGN ? std::string() : std::string(PALETTE_NAMES[p.palette]);
     },
     false},
    {"aim", [](const std::string& v, PlatformPreferences* p) { return parse_switch(v, &p->aim); },
     [](const PlatformPreferences& p) { return std::string(p.aim ? "on" : ""); }, false},
    {"fire",
     [](const std::string& v, PlatformPreferences* p) {
         // "hold" is read although it is never written, since holding is what a missing line
         // means.
         if (v != "hold" && v != "toggle") return false;
         p->fire_toggle = v == "toggle";
         return true;
     },
     [](const PlatformPreferences& p) { return std::string(p.fire_toggle ? "toggle" : ""); },
     false},
    {"ghost",
     [](const std::string& v, PlatformPreferences* p) {
         GhostMode ghost;
         if (!parse_ghost_mode(v, &ghost)) return false;
         // Kept as text, not as a GhostMode: the parse serves only to check the name.
         p->ghost = v;
         return !v.empty();
     },
     [](const PlatformPreferences& p) {
         // Compared with the name ghost_mode_name gives for GHOST_OFF, so switching the ghost off
         // removes the line.
         return p.ghost == ghost_mode_name(GHOST_OFF) ? std::string() : p.ghost;
     },
     false},
    {"show_keys",
     [](const std::string& v, PlatformPreferences* p) { return parse_switch(v, &p->show_keys); },
     [](const PlatformPreferences& p) { return std::string(p.show_keys ? "true" : ""); }, false},
    {"hub",
     [](const std::string& v, PlatformPreferences* p) {
         // Any text is taken, even an empty one, which setting_lines then leaves out when writing.
         p->hub = v;
         return true;
     },
     [](const PlatformPreferences& p) { return p.hub; }, true},
    {"hub_name",
     [](const std::string& v, PlatformPreferences* p) {
         p->hub_name = v;
         return true;
     },
     [](const PlatformPreferences& p) { return p.hub_name; }, true},
};
constexpr char ACTION_KEY_PREFIX[] = "keys.";

// "keys.fire" and the like: the action it names.
bool key_action_of(const std::string& key, int* action) {
    // Sets *action only on a match, so the caller must start it at -1; a name with the prefix but
    // no such action then fails the test below and is reported as an unknown key.
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (key == ACTION_KEY_PREFIX + std::string(KEY_ACTION_NAMES[a])) *action = a;
    return key.rfind(ACTION_KEY_PREFIX, 0) == 0 && *action >= 0;
}

// The lines of the keys of the table on the one side of the actions' keys, each left out when
// its text is empty.
std::string setting_lines(const PlatformPreferences& p, bool after_keys) {
    std::string lines;
    for (const SettingKey& k : SETTING_KEYS) {
        // Keys of the other side get an empty text too, so the one test below skips both them and
        // the defaults.
        const std::string text = k.after_keys == after_keys ? k.write(p) : "";
        if (!text.empty()) lines += std::string(k.name) + " = " + text + "\n";
    }
    return lines;
}

// One line into *p; false with the reason in *why.
bool read_line(const std::string& raw, PlatformPreferences* p, std::string* why) {
    // Trimmed first, so an indented comment or a line of blanks alone is also passed over.
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') return true;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        *why = "not a 'key = value' line";
        return false;
    }
    // Split at the first '=' only, so a value may hold more of them: "hub = a=b" gives the key
    // "hub" and the value "a=b".
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    const SettingKey* known = nullptr;
    for (const SettingKey& k : SETTING_KEYS)
        if (key == k.name) known = &k;
    int action = -1;
    bool ok = false;
    if (known) {
        // A key given twice is no error; the later line overwrites the earlier one.
        ok = known->read(value, p);
    } else if (key_action_of(key, &action)) {
        // Stored before the check for an empty value, which does no harm because read_settings
        // passes a copy and drops it on failure.
        p->keys[action] = value;
        ok = !value.empty();
    } else {
        *why = "unknown key " + quoted(key);
        return false;
    }
    // Names both the value and the key; read_settings puts the path and the line number in front.
    if (!ok) *why = quoted(value) + " is not a value for " + key;
    return ok;
}

} // namespace

std::string settings_path(std::string* note) {
    const std::string base = xdg_base_dir("XDG_CONFIG_HOME", ".config", note);
    // An empty path is the sign for no settings; the words are added to the note xdg_base_dir was
    // given.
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
        // With no file yet, the caller's preferences stand as they are and *error is not touched.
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
    // Counts blank and comment lines as well, so the number in the error is the one an editor
    // shows.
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
    // The folders must exist before replace_file can put the file there; on failure *error is
    // already filled in.
    if (!make_folders_above(path, error)) return false;
    std::string text = "# skyframe's settings, written when the game closes\n";
    text += setting_lines(p, false);
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (!p.keys[a].empty())
            text += ACTION_KEY_PREFIX + std::string(KEY_ACTION_NAMES[a]) + " = " + p.keys[a] + "\n";
    text += setting_lines(p, true);
    // Mode 0644 lets the owner write the file and others only read it.
    return replace_file(path, text, 0644, error);
}
