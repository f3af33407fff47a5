// The player's keys: each action's keys as SDL key codes, from the names the settings give.
#include "platform/desktop_controls.h"
#include "platform/echoed_text.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <string>

namespace {
const SDL_Keycode DEFAULT_KEYS[KEY_ACTIONS][2] = {
    {SDLK_UP, 0}, {SDLK_DOWN, 0}, {SDLK_SPACE, 0}, {SDLK_p, SDLK_PAUSE}, {SDLK_m, 0}};

KeyBindings g_bindings = default_key_bindings();

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool holds(const ActionKeys& keys, SDL_Keycode code) {
    for (int i = 0; i < keys.count; ++i)
        if (keys.codes[i] == code) return true;
    return false;
}

// The names of a list of keys: "P, Pause".
std::string names_of(const ActionKeys& keys) {
    std::string names;
    for (int i = 0; i < keys.count; ++i) {
        if (i) names += ", ";
        names += SDL_GetKeyName(keys.codes[i]);
    }
    return names;
}

// Drops the i-th of the keys.
void drop_key(ActionKeys* keys, int i) {
    for (int j = i + 1; j < keys->count; ++j)
        keys->codes[j - 1] = keys->codes[j];
    --keys->count;
}

// The keys a list of names gives, each name refused alone: its reason goes into *refused and
// the other names still count. Past MAX_ACTION_KEYS keys the rest of the list is refused.
ActionKeys parse_keys(const std::string& text, std::vector<std::string>* refused) {
    ActionKeys keys{};
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string name = trimmed(text.substr(start, comma - start));
        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        if (code == SDLK_UNKNOWN)
            refused->push_back("no key is named " + quoted(name));
        else if (code == SDLK_ESCAPE)
            refused->push_back(SDL_GetKeyName(code) + std::string(" always quits"));
        else if (!holds(keys, code) && keys.count == MAX_ACTION_KEYS) {
            refused->push_back("more than " + std::to_string(MAX_ACTION_KEYS) + " keys");
            return keys;
        } else if (!holds(keys, code))
            keys.codes[keys.count++] = code;
        if (comma == std::string::npos) return keys;
        start = comma + 1;
    }
}
} // namespace

KeyBindings default_key_bindings() {
    KeyBindings b{};
    for (int a = 0; a < KEY_ACTIONS; ++a)
        for (SDL_Keycode code : DEFAULT_KEYS[a])
            if (code) b.action[a].codes[b.action[a].count++] = code;
    return b;
}

KeyBindings resolve_key_bindings(const std::string names[KEY_ACTIONS],
                                 std::vector<std::string>* problems) {
    const KeyBindings defaults = default_key_bindings();
    KeyBindings b = defaults;
    bool own[KEY_ACTIONS] = {};
    // A refused name costs only itself; an action left without keys keeps its defaults.
    auto refuse = [&](int a, const std::string& why) {
        if (b.action[a].count == 0) {
            b.action[a] = defaults.action[a];
            own[a] = false;
        }
        problems->push_back("keys." + std::string(KEY_ACTION_NAMES[a]) + ": " + why + "; " +
                            KEY_ACTION_NAMES[a] + " keeps " + names_of(b.action[a]));
    };
    for (int a = 0; a < KEY_ACTIONS; ++a) {
        if (names[a].empty()) continue;
        std::vector<std::string> refused;
        b.action[a] = parse_keys(names[a], &refused);
        own[a] = true;
        for (const std::string& why : refused)
            refuse(a, why);
    }
    // A key belongs to one action. An action given keys of its own loses the key to one that
    // keeps its defaults (the arrows and Space stay where they are unless their actions are
    // given other keys), and of two given their own, the later one loses it. Each change takes
    // a key from an action or gives it back its defaults, which it then keeps, so this ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (int a = 0; a < KEY_ACTIONS && !changed; ++a)
            for (int other = 0; other < KEY_ACTIONS && !changed; ++other) {
                if (other == a || !own[a] || (own[other] && other > a)) continue;
                for (int i = 0; i < b.action[a].count && !changed; ++i)
                    if (holds(b.action[other], b.action[a].codes[i])) {
                        const std::string name = SDL_GetKeyName(b.action[a].codes[i]);
                        drop_key(&b.action[a], i);
                        refuse(a, name + " is " + KEY_ACTION_NAMES[other] + "'s key");
                        changed = true;
                    }
            }
    }
    return b;
}

const KeyBindings& key_bindings() {
    return g_bindings;
}

int key_action_of(SDL_Keycode code) {
    for (int a = 0; a < KEY_ACTIONS; ++a)
        if (holds(g_bindings.action[a], code)) return a;
    return -1;
}

void platform_bind_keys(const std::string names[KEY_ACTIONS]) {
    std::vector<std::string> problems;
    g_bindings = resolve_key_bindings(names, &problems);
    for (const std::string& line : problems)
        std::fprintf(stderr, "skyframe: %s\n", line.c_str());
}

std::string platform_key_names(int action) {
    return action >= 0 && action < KEY_ACTIONS ? names_of(g_bindings.action[action]) : "";
}

bool platform_rebind_keys(const std::string names[KEY_ACTIONS], int action, std::string* refused) {
    std::vector<std::string> problems;
    const KeyBindings b = resolve_key_bindings(names, &problems);
    const std::string own = "keys." + std::string(KEY_ACTION_NAMES[action]) + ":";
    for (const std::string& line : problems)
        if (line.rfind(own, 0) == 0) {
            *refused = line;
            return false;
        }
    g_bindings = b;
    return true;
}

void platform_print_controls(FILE* out) {
    for (int a = 0; a < KEY_ACTIONS; ++a)
        std::fprintf(out, "%-12s%s\n", (KEY_ACTION_NAMES[a] + std::string(":")).c_str(),
                     names_of(g_bindings.action[a]).c_str());
    std::fputs("quit:       Escape\n"
               "fullscreen: Alt+Return\n"
               "timer:      T\n"
               "ghost:      G\n"
               "retry:      R (practice)\n"
               "show keys:  I\n"
               "options:    O while paused or on the title (a pad's Y while paused)\n"
               "speed:      S while paused (a pad's right shoulder)\n"
               "aim line:   A while paused\n"
               "stages:     Left and Right on the title choose the set of stages\n"
               "pad:        D-pad or left stick up/down turn the frame; A, B, X, Y or the\n"
               "            right trigger fire; Start pauses and resumes; Back alone retries\n"
               "            in practice; Back and Start held together for a second quit;\n"
               "            D-pad left/right choose the stages on the title\n",
               out);
}
