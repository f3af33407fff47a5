/*
 * Runs a menu of settings around the shared state in g_options. options_screen_show opens it,
 * options_screen_event moves the chosen row and changes what it stands for, and
 * draw_options_screen paints the same state. A step on a settings row changes the live
 * preferences, the timer or the ghost, and then keep writes them to the path given earlier to
 * options_keep_in. A keys row works in two events: the first sets binding, the next brings the key
 * to bind.
 */
#include "shell/options_screen.h"

#include "display/plate.h"
#include "media/presented_palette.h"
#include "media/screen_size.h"
#include "records/ghost.h"
#include "records/race_overlay.h"
#include "records/timer_overlay.h"
#include "run/stage_pack.h"
#include "shell/game_speed.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <cstring>

OptionsScreen g_options;

namespace {
// Empty until options_keep_in is called; while it is empty, keep writes nothing and reports no
// error.
std::string g_settings_path;

constexpr int VOLUME_STEP = 10;
// Palette indices, not colours: entries 0 and 255 stay black and white whatever palette the game
// sets.
constexpr uint8_t BLACK = 0, WHITE = 255;

const char* on_off(bool on) {
    return on ? "ON" : "OFF";
}

// Returns a copy, so a row edits its own copy and must hand it back through set for the change to
// count.
PlatformPreferences preferences() {
    return platform_preferences();
}

void set(const PlatformPreferences& p) {
    platform_set_preferences(p);
}

// Each row: its label, the value it shows, and a step of it one way (+1) or the other (-1).
struct OptionRow {
    const char* label;
    // Called each time the row is drawn, so a setting changed elsewhere shows its present value.
    std::string (*value)();
    // Rows with just two choices ignore the step, since either way leads to the other one.
    void (*change)(int step);
};

// The next of n choices one way or the other, round.
int step_round(int at, int n, int step) {
    // The second % n mends C++'s negative remainder: from 0 of 3 choices a step of -1 gives -1,
    // then 2, then 2; from 2 a step of +1 gives 3 % 3 = 0.
    return ((at + step) % n + n) % n;
}

const OptionRow ROWS[] = {
    {"WINDOW", [] { return std::string(preferences().full_screen ? "FULL SCREEN" : "WINDOW"); },
     [](int) {
         // The window is switched through the shell's hook rather than through set; without the
         // hook the row does nothing.
         if (shell_controls().set_full_screen)
             shell_controls().set_full_screen(!preferences().full_screen);
     }},
    {"SCALE", [] { return plate_capitals(SCALE_NAMES[preferences().scale]); },
     [](int) {
         PlatformPreferences p = preferences();
         p.scale = p.scale == SCALE_SHARP ? SCALE_INTEGER : SCALE_SHARP;
         set(p);
     }},
    {"VOLUME", [] { return std::to_string(preferences().volume) + " %"; },
     [](int step) {
         PlatformPreferences p = preferences();
         p.volume += step * VOLUME_STEP;
         set(p); // kept within 0 to 100
     }},
    {"MUTE", [] { return std::string(on_off(preferences().muted)); },
     [](int) { platform_toggle_mute(); }},
    {"SPEED", [] { return std::to_string(preferences().speed) + " %"; },
     [](int step) {
         constexpr int n = sizeof GAME_SPEEDS / sizeof GAME_SPEEDS[0];
         int at = 0;
         while (at < n && GAME_SPEEDS[at] != preferences().speed)
             ++at;
         // Goes through shell_set_speed, not set, because the game's clock, the timer and the
         // records keeper must take the new speed along with the preferences.
         shell_set_speed(GAME_SPEEDS[step_round(at, n, step)]);
     }},
    {"PALETTE", [] { return plate_capitals(PALETTE_NAMES[preferences().palette]); },
     [](int step) {
         PlatformPreferences p = preferences();
         p.palette = (PresentedPalette)step_round(p.palette, PRESENTED_PALETTES, step);
         set(p);
     }},
    {"AIM LINE", [] { return std::string(on_off(preferences().aim)); },
     [](int) {
         PlatformPreferences p = preferences();
         p.aim = !p.aim;
         set(p);
     }},
    {"FIRE", [] { return std::string(preferences().fire_toggle ? "TOGGLE" : "HOLD"); },
     [](int) {
         PlatformPreferences p = preferences();
         p.fire_toggle = !p.fire_toggle;
         set(p);
     }},
    {"TIMER", [] { return std::string(on_off(g_timer.shown)); },
     [](int) { g_timer.shown = !g_timer.shown; }},
    {"GHOST", [] { return plate_capitals(ghost_mode_name(g_ghost.mode)); },
     [](int step) {
         g_ghost.mode = (GhostMode)step_round(g_ghost.mode, GHOST_SOLVER + 1, step);
         // The last ghost that was on is remembered, so the shell's ghost key can bring it back
         // after OFF.
         if (g_ghost.mode != GHOST_OFF) g_ghost.chosen = g_ghost.mode;
     }},
    {"TEXT SIZE", [] { return std::to_string(preferences().text_scale) + "X"; },
     [](int) {
         PlatformPreferences p = preferences();
         // dot() reads this at each call, so the next drawing already has the new size.
         p.text_scale = p.text_scale == 1 ? 2 : 1;
         set(p);
     }},
};
constexpr int SETTING_ROWS = sizeof ROWS / sizeof ROWS[0];
// Then a row for each action's keys, then the pad's fixed buttons and the way back.
constexpr int PAD_ROW = SETTING_ROWS + KEY_ACTIONS, BACK_ROW = PAD_ROW + 1;

const char* const PAD_TEXT = "D-PAD TURNS, A B X Y FIRE";
const char* const KEYS_HELP = "ARROWS, RETURN: CHANGE   O: BACK";
const char* const PAD_HELP = "D-PAD, A: CHANGE   B: BACK";
const char* const PRESS_TEXT = "PRESS THE NEW KEY";

// The screen's layout: a line of dot x dot pixels a dot, rows this far apart.
int dot() {
    // A text scale of 1 gives 2-pixel dots and rows 20 pixels apart; a scale of 2 gives 4 and 40.
    return 2 * platform_preferences().text_scale;
}
int row_height() {
    return 10 * dot();
}

// Every change is kept at once.
void keep() {
    std::string error;
    // On failure the reason becomes the status, which the help line shows; the setting itself
    // stays changed.
    if (!g_settings_path.empty() && !write_settings(g_settings_path, kept_preferences(), &error))
        g_options.status = plate_capitals(error);
}

// The pressed key as the action's one key, unless the settings file would refuse it.
void bind(int action, const std::string& key) {
    // Cleared before anything can return, so a refused or empty key also ends the wait.
    g_options.binding = -1;
    const ShellControls& c = shell_controls();
    if (!c.rebind || key.empty()) return;
    PlatformPreferences p = preferences();
    const std::string own = c.key_names ? c.key_names(action) : "";
    // The comma ends the comparison at a whole name: "S" does not match a list that starts with
    // "SPACE,".
    if (own == key || own.rfind(key + ",", 0) == 0) return; // its own key: nothing changes
    std::string names[KEY_ACTIONS];
    for (int a = 0; a < KEY_ACTIONS; ++a)
        names[a] = p.keys[a];
    names[action] = key;
    std::string refused;
    // The hook judges the full set of names with the new one in place. The preferences are touched
    // only after it agrees, so a refusal leaves the stored keys as they were.
    if (!c.rebind(names, action, &refused)) {
        g_options.status = plate_capitals(refused);
        return;
    }
    p.keys[action] = key;
    set(p);
    keep();
}

// A settings row is stepped and saved here. A keys row only starts the wait for a key, and bind
// saves later. The pad's row matches neither branch and does nothing.
void change(int step) {
    const int row = g_options.row;
    if (row < SETTING_ROWS) {
        ROWS[row].change(step);
        keep();
    } else if (row < PAD_ROW && shell_controls().rebind) {
        g_options.binding = row - SETTING_ROWS;
    }
}

// Ends menu mode, which options_screen_show began; the two calls must stay paired.
void close_screen() {
    g_options.open = false;
    g_options.binding = -1;
    if (shell_controls().menu_mode) shell_controls().menu_mode(false);
}
} // namespace

const int OPTION_ROWS = BACK_ROW + 1;

std::string option_label(int row) {
    if (row < SETTING_ROWS) return ROWS[row].label;
    if (row < PAD_ROW) return "KEYS " + plate_capitals(KEY_ACTION_NAMES[row - SETTING_ROWS]);
    return row == PAD_ROW ? "PAD" : "BACK";
}

void options_keep_in(const std::string& path) {
    g_settings_path = path;
}

PlatformPreferences kept_preferences() {
    PlatformPreferences kept = platform_preferences();
    kept.timer = g_timer.shown;
    kept.ghost = ghost_mode_name(g_ghost.mode);
    kept.show_keys = g_keys_view.shown;
    ShippedSet set;
    // When no shipped set is being played, expert_stages keeps the value the preferences already
    // had.
    if (played_shipped_set(&set)) kept.expert_stages = set == SET_EXPERT;
    return kept;
}

void options_screen_show() {
    g_options.open = true;
    g_options.row = 0;
    g_options.binding = -1;
    g_options.status.clear();
    if (shell_controls().menu_mode) shell_controls().menu_mode(true);
}

bool options_screen_event(const PlatformEvent& e) {
    // Other kinds of event change nothing here; the answer still tells whether the screen is open.
    if (e.kind != PLATFORM_EVENT_MENU) return g_options.open;
    g_options.pad = e.pad;
    // While a key is awaited, events skip the menu below, so arrows, Return and the back key can
    // themselves be offered as the new key.
    if (g_options.binding >= 0) {
        // A pad's button binds nothing: B leaves the keys as they were.
        if (!e.pad)
            bind(g_options.binding, e.key);
        else if (e.menu == MENU_BACK)
            g_options.binding = -1;
        return true;
    }
    // An old refusal or write error goes before the event is handled, so a status set by this
    // event survives until the next one.
    g_options.status.clear();
    switch (e.menu) {
    case MENU_UP:
        // Adding OPTION_ROWS first keeps the sum from going negative: up from row 0 lands on the
        // last row.
        g_options.row = (g_options.row + OPTION_ROWS - 1) % OPTION_ROWS;
        break;
    case MENU_DOWN:
        g_options.row = (g_options.row + 1) % OPTION_ROWS;
        break;
    case MENU_LEFT:
    case MENU_RIGHT:
        // Left and right do nothing on BACK, so only MENU_OK or MENU_BACK closes the screen.
        if (g_options.row != BACK_ROW) change(e.menu == MENU_LEFT ? -1 : 1);
        break;
    case MENU_OK:
        if (g_options.row == BACK_ROW)
            close_screen();
        else
            change(1);
        break;
    case MENU_BACK:
        close_screen();
        break;
    case MENU_NONE:
        break;
    }
    return g_options.open;
}

std::string option_value(int row) {
    if (row < SETTING_ROWS) return ROWS[row].value();
    if (row < PAD_ROW) {
        const ShellControls& c = shell_controls();
        return plate_capitals(c.key_names ? c.key_names(row - SETTING_ROWS) : "");
    }
    return row == PAD_ROW ? PAD_TEXT : "";
}

void draw_options_screen(uint8_t* pixels, int32_t pitch) {
    if (!g_options.open) return;
    auto fill = [&](int x, int y, int w, int h, uint8_t index) {
        // One byte is one pixel, and pitch is the distance in bytes from one row to the next,
        // which may differ from the width.
        for (int row = y; row < y + h; ++row)
            std::memset(pixels + (size_t)row * pitch + x, index, (size_t)w);
    };
    fill(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK);
    const int d = dot(), h = row_height(), left = 24, values = SCREEN_WIDTH / 2 - 16;
    draw_plate_text(pixels, pitch, left, 12, "OPTIONS", d + 1, WHITE);
    // The rows that fit between the heading and the help line, the chosen one among them,
    // which is drawn black on a white bar.
    const int top = 12 + 7 * (d + 1) + h / 2, bottom = SCREEN_HEIGHT - 2 * h;
    // On a picture 480 high at text scale 1, top is 12 + 21 + 10 = 43 and bottom 440, so 397 / 20
    // = 19 rows fit; at scale 2 it is 333 / 40 = 8.
    const int shown = (bottom - top) / h;
    // Scrolls just far enough to make the chosen row the last one shown: with 8 rows fitting, row
    // 7 leaves first at 0 and row 8 makes it 1.
    const int first = g_options.row < shown ? 0 : g_options.row - shown + 1;
    for (int i = 0; i < shown && first + i < OPTION_ROWS; ++i) {
        const int row = first + i, y = top + i * h;
        const bool chosen = row == g_options.row;
        const uint8_t ink = chosen ? BLACK : WHITE;
        if (chosen)
            fill(left - 2 * d, y - (h - 7 * d) / 2, SCREEN_WIDTH - 2 * (left - 2 * d), h, WHITE);
        draw_plate_text(pixels, pitch, left, y, option_label(row).c_str(), d, ink);
        const std::string value = chosen && g_options.binding >= 0 ? "?" : option_value(row);
        draw_plate_text(pixels, pitch, values, y, value.c_str(), d, ink);
    }
    // The prompt for a key comes first, then a status, and the plain help only when there is
    // neither.
    const std::string help = g_options.binding >= 0      ? PRESS_TEXT
                             : !g_options.status.empty() ? g_options.status
                             : g_options.pad             ? PAD_HELP
                                                         : KEYS_HELP;
    // A long line (a refusal) is drawn smaller rather than cut.
    int help_dot = d;
    // Stops at one pixel a dot, the smallest size, even if the line is still too wide.
    while (help_dot > 1 && plate_text_width(help.c_str(), help_dot) > SCREEN_WIDTH - 2 * left)
        --help_dot;
    draw_plate_text(pixels, pitch, left, SCREEN_HEIGHT - h - 4, help.c_str(), help_dot, WHITE);
}
