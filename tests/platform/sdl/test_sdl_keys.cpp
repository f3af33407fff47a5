// The player's own keys: the names the settings give, what is refused and why, and what the
// bound keys then give the game.
#include "platform/desktop_controls.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string names_of(const ActionKeys& keys) {
    std::string names;
    for (int i = 0; i < keys.count; ++i) {
        if (i) names += ",";
        names += SDL_GetKeyName(keys.codes[i]);
    }
    return names;
}

// A name refused costs only itself: the action keeps the other names of its line, or its
// defaults when none is left.
TEST(KeyBindings, NamesGiveKeysAndARefusedNameCostsOnlyItself) {
    struct Case {
        const char* name;
        std::vector<std::string> names; // up, down, fire, pause, mute
        std::vector<std::string> keys;  // what each action then has
        std::vector<std::string> problems;
    };
    const std::vector<std::string> defaults = {"Up", "Down", "Space", "P,Pause", "M"};
    const Case cases[] = {
        {"nothing named", {"", "", "", "", ""}, defaults, {}},
        {"several keys, any case and spacing",
         {"", "", " space ,z", "", "Left Shift"},
         {"Up", "Down", "Space,Z", "P,Pause", "Left Shift"},
         {}},
        {"a name SDL does not know",
         {"", "", "Zed, X", "", ""},
         {"Up", "Down", "X", "P,Pause", "M"},
         {"keys.fire: no key is named 'Zed'; fire keeps X"}},
        {"no name SDL knows",
         {"", "", "Zed", "", ""},
         defaults,
         {"keys.fire: no key is named 'Zed'; fire keeps Space"}},
        // What it echoes of the settings reaches a terminal: control bytes go escaped.
        {"a name of control bytes",
         {"", "", "\x1b]0;owned\a, X", "", ""},
         {"Up", "Down", "X", "P,Pause", "M"},
         {"keys.fire: no key is named '\\x1b]0;owned\\x07'; fire keeps X"}},
        {"an empty name",
         {"W,,S", "", "", "", ""},
         {"W,S", "Down", "Space", "P,Pause", "M"},
         {"keys.up: no key is named ''; up keeps W, S"}},
        {"Escape cannot be taken",
         {"Escape, W", "", "", "", ""},
         {"W", "Down", "Space", "P,Pause", "M"},
         {"keys.up: Escape always quits; up keeps W"}},
        {"more keys than an action holds",
         {"", "", "A,B,C,D,E,F,G,H,I,J", "", ""},
         {"Up", "Down", "A,B,C,D,E,F,G,H", "P,Pause", "M"},
         {"keys.fire: more than 8 keys; fire keeps A, B, C, D, E, F, G, H"}},
        {"a default key of an action left alone",
         {"", "", "", "Space", "Up"},
         defaults,
         {"keys.pause: Space is fire's key; pause keeps P, Pause",
          "keys.mute: Up is up's key; mute keeps M"}},
        {"a key freed by its action's own keys",
         {"Space", "", "Return", "", ""},
         {"Space", "Down", "Return", "P,Pause", "M"},
         {}},
        {"one key named for two actions: the later loses",
         {"W", "W", "", "", ""},
         {"W", "Down", "Space", "P,Pause", "M"},
         {"keys.down: W is up's key; down keeps Down"}},
        {"the later loses only the key both name",
         {"", "Down, Space", "Space, Z", "", ""},
         {"Up", "Down,Space", "Z", "P,Pause", "M"},
         {"keys.fire: Space is down's key; fire keeps Z"}},
        {"a default key among keys of its own",
         {"", "", "Z, Up", "", ""},
         {"Up", "Down", "Z", "P,Pause", "M"},
         {"keys.fire: Up is up's key; fire keeps Z"}},
        {"a loss that gives a default back takes it from the other",
         {"Down", "Zed", "", "", ""},
         defaults,
         {"keys.down: no key is named 'Zed'; down keeps Down",
          "keys.up: Down is down's key; up keeps Up"}},
    };
    for (const Case& c : cases) {
        std::string names[KEY_ACTIONS];
        for (int a = 0; a < KEY_ACTIONS; ++a)
            names[a] = c.names[a];
        std::vector<std::string> problems;
        const KeyBindings b = resolve_key_bindings(names, &problems);
        for (int a = 0; a < KEY_ACTIONS; ++a)
            EXPECT_EQ(names_of(b.action[a]), c.keys[a]) << c.name << ": " << KEY_ACTION_NAMES[a];
        EXPECT_EQ(problems, c.problems) << c.name;
    }
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

PlatformEventKind seen(SDL_Event e) {
    SDL_PushEvent(&e);
    PlatformEvent event{};
    EXPECT_TRUE(platform_poll_event(&event));
    return event.kind;
}

// Bound keys reach the game as its own keys, pause and mute; a key whose action was given
// others does nothing, and Escape still quits.
TEST(KeyBindings, BoundKeysPlay) {
    const std::string names[KEY_ACTIONS] = {"W", "S", "Z, X", "Return", "Backspace"};
    platform_bind_keys(names);
    ASSERT_TRUE(platform_window_create("skyframe"));
    PlatformEvent e;
    while (platform_poll_event(&e)) {
    }
    struct Case {
        SDL_Keycode sym;
        PlatformEventKind kind;
        uint8_t keys; // of the tick after a tap (Escape is read held, never latched)
    };
    const Case cases[] = {
        {SDLK_w, PLATFORM_EVENT_KEY, KEY_BIT_UP},
        {SDLK_s, PLATFORM_EVENT_KEY, KEY_BIT_DOWN},
        {SDLK_z, PLATFORM_EVENT_KEY, KEY_BIT_SPACE},
        {SDLK_x, PLATFORM_EVENT_KEY, KEY_BIT_SPACE},
        {SDLK_UP, PLATFORM_EVENT_KEY, 0},
        {SDLK_SPACE, PLATFORM_EVENT_KEY, 0},
        {SDLK_p, PLATFORM_EVENT_KEY, 0},
        {SDLK_m, PLATFORM_EVENT_KEY, 0},
        {SDLK_ESCAPE, PLATFORM_EVENT_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        platform_read_input();
        EXPECT_EQ(seen(key(SDL_KEYDOWN, c.sym)), c.kind) << SDL_GetKeyName(c.sym);
        seen(key(SDL_KEYUP, c.sym));
        EXPECT_EQ(platform_read_input().keys, c.keys) << SDL_GetKeyName(c.sym);
    }
    const bool muted = platform_preferences().muted;
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_BACKSPACE)), PLATFORM_EVENT_MUTED);
    EXPECT_NE(platform_preferences().muted, muted);
    seen(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_RETURN)), PLATFORM_EVENT_PAUSE);
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_RETURN)), PLATFORM_EVENT_RESUME);

    const std::string none[KEY_ACTIONS];
    platform_bind_keys(none);
    platform_window_destroy();
    while (platform_poll_event(&e)) {
    }
}
// The options screen's "press the new key": taken when the settings file would take it for the
// action, else refused with the line the game would print, and the keys stay as they were. A
// name another action's line has wrong blocks nothing.
TEST(KeyBindings, ARebindTakesTheKeyOrRefusesItAsTheSettingsDo) {
    struct Case {
        const char* fire;
        const char* mute;
        const char* refused; // empty: taken
    };
    const Case cases[] = {
        {"Z", "", ""},
        {"Up", "", "keys.fire: Up is up's key; fire keeps Space"},
        {"Escape", "", "keys.fire: Escape always quits; fire keeps Space"},
        {"Zed", "", "keys.fire: no key is named 'Zed'; fire keeps Space"},
        {"Q", "Zed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fire);
        const std::string none[KEY_ACTIONS];
        platform_bind_keys(none);
        const std::string names[KEY_ACTIONS] = {"", "", c.fire, "", c.mute};
        std::string refused;
        EXPECT_EQ(platform_rebind_keys(names, ACTION_FIRE, &refused), !*c.refused);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(platform_key_names(ACTION_FIRE), *c.refused ? "Space" : c.fire);
    }
    const std::string none[KEY_ACTIONS];
    platform_bind_keys(none);
}

// While the options screen has the keys, every key is its own, bound ones too, with its name;
// Escape still quits, and once it closes the keys are the game's again.
TEST(KeyBindings, TheOptionsScreenHasEveryKeyButEscape) {
    ASSERT_TRUE(platform_window_create("skyframe"));
    PlatformEvent e;
    while (platform_poll_event(&e)) {
    }
    platform_set_menu_mode(true);
    struct Case {
        SDL_Keycode sym;
        PlatformMenuKey menu;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_UP, MENU_UP, "Up"},         {SDLK_DOWN, MENU_DOWN, "Down"},
        {SDLK_LEFT, MENU_LEFT, "Left"},   {SDLK_RIGHT, MENU_RIGHT, "Right"},
        {SDLK_RETURN, MENU_OK, "Return"}, {SDLK_SPACE, MENU_OK, "Space"},
        {SDLK_o, MENU_BACK, "O"},         {SDLK_BACKSPACE, MENU_BACK, "Backspace"},
        {SDLK_p, MENU_NONE, "P"},         {SDLK_z, MENU_NONE, "Z"},
    };
    for (const Case& c : cases) {
        SDL_Event down = key(SDL_KEYDOWN, c.sym);
        SDL_PushEvent(&down);
        PlatformEvent event{};
        ASSERT_TRUE(platform_poll_event(&event));
        EXPECT_EQ(event.kind, PLATFORM_EVENT_MENU) << c.name;
        EXPECT_EQ(event.menu, c.menu) << c.name;
        EXPECT_EQ(event.key, c.name);
        EXPECT_FALSE(event.pad);
    }
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_ESCAPE)), PLATFORM_EVENT_ESCAPE);
    EXPECT_EQ(platform_read_input().keys & KEY_BIT_SPACE, 0) << "no key latched for the game";
    platform_set_menu_mode(false);
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_o)), PLATFORM_EVENT_OPTIONS);
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_p)), PLATFORM_EVENT_PAUSE);
    EXPECT_EQ(seen(key(SDL_KEYDOWN, SDLK_p)), PLATFORM_EVENT_RESUME);
    platform_window_destroy();
    while (platform_poll_event(&e)) {
    }
}
} // namespace
