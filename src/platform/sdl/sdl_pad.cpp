// Gamepads through SDL's game-controller layer. The pads reach the game as the same keys the
// keyboard gives: the D-pad and the left stick as Up and Down, the face buttons and the right
// trigger as Space; Start pauses, Back alone retries a practice attempt, and Back held with Start
// for a second quits as Escape does.
#include "platform/desktop_controls.h"
#include "platform/echoed_text.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/whole_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
constexpr int MAX_PADS = 4;
constexpr std::chrono::seconds QUIT_HOLD{1};
// The player's mappings: a line a pad, a few hundred bytes each; SDL's whole database is far less.
constexpr size_t MAPPINGS_MAX_BYTES = (size_t)4 << 20;

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    bool stick_up, stick_down, trigger; // the axes past their dead zones, with hysteresis
    bool back_alone;                    // Back is held and Start has not been pressed since
};
Pad g_pads[MAX_PADS];
std::string g_mappings_file;
// A second after Back and Start were first held together on a pad; none while they are not.
// (SDL's tick count starts at 0, so a held chord's start cannot stand for "not held".)
std::optional<std::chrono::steady_clock::time_point> g_quit_due;

// Read as every file the game reads is, not by SDL's own open, which would wait for ever on a
// FIFO in the file's place before the window opens.
void add_player_mappings() {
    std::string text, why;
    const WholeFileRead read =
        read_whole_file(g_mappings_file.c_str(), &text, &why, MAPPINGS_MAX_BYTES);
    if (read == WHOLE_FILE_OK)
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), (int)text.size()), 1);
    else if (read != WHOLE_FILE_MISSING)
        std::fprintf(stderr, "skyframe: %s: %s; the pad mappings in it are not read\n",
                     printable(g_mappings_file).c_str(), why.c_str());
}

Pad* pad_of(SDL_JoystickID id) {
    for (Pad& p : g_pads)
        if (p.controller && p.id == id) return &p;
    return nullptr;
}

bool button(const Pad& p, SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(p.controller, b) != 0;
}

bool chord_held() {
    for (const Pad& p : g_pads)
        if (p.controller && button(p, SDL_CONTROLLER_BUTTON_BACK) &&
            button(p, SDL_CONTROLLER_BUTTON_START))
            return true;
    return false;
}

void follow_chord() {
    if (!chord_held())
        g_quit_due.reset();
    else if (!g_quit_due)
        g_quit_due = std::chrono::steady_clock::now() + QUIT_HOLD;
}

bool is_fire_button(Uint8 b) {
    return b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_B ||
           b == SDL_CONTROLLER_BUTTON_X || b == SDL_CONTROLLER_BUTTON_Y;
}

PadEvent open_pad(int device_index) {
    for (Pad& p : g_pads) {
        if (p.controller) continue;
        SDL_GameController* c = SDL_GameControllerOpen(device_index);
        if (!c) return {PAD_NONE, 0};
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (pad_of(id)) { // already open: SDL tells of a pad again when its mapping changes
            SDL_GameControllerClose(c);
            return {PAD_NONE, 0};
        }
        p = {c, id, false, false, false, false};
        return {PAD_ADDED, 0};
    }
    return {PAD_NONE, 0};
}

PadEvent close_pad(SDL_JoystickID id) {
    Pad* p = pad_of(id);
    if (!p) return {PAD_NONE, 0};
    SDL_GameControllerClose(p->controller);
    *p = {};
    follow_chord();
    return {PAD_REMOVED, 0};
}

PadEvent axis_moved(const SDL_ControllerAxisEvent& e) {
    Pad* p = pad_of(e.which);
    if (!p) return {PAD_NONE, 0};
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const bool was_up = p->stick_up, was_down = p->stick_down;
        p->stick_up = stick_past(-(int)e.value, p->stick_up);
        p->stick_down = stick_past(e.value, p->stick_down);
        if (p->stick_up && !was_up) return {PAD_KEY, KEY_UP};
        if (p->stick_down && !was_down) return {PAD_KEY, KEY_DOWN};
    } else if (e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool was = p->trigger;
        p->trigger = stick_past(e.value, p->trigger);
        if (p->trigger && !was) return {PAD_KEY, KEY_SPACE};
    }
    return {PAD_NONE, 0};
}

// What a button pressed on pad p means to the game.
PadEvent button_meaning(Pad* p, Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return {PAD_KEY, KEY_UP};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return {PAD_KEY, KEY_DOWN};
    case SDL_CONTROLLER_BUTTON_BACK:
        p->back_alone = true;
        return {PAD_NONE, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return {PAD_LEFT, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return {PAD_RIGHT, 0};
    case SDL_CONTROLLER_BUTTON_START:
        // Start pressed while Back is held begins the quit chord, and does not pause.
        p->back_alone = false;
        return button(*p, SDL_CONTROLLER_BUTTON_BACK) ? PadEvent{PAD_NONE, 0}
                                                      : PadEvent{PAD_START, 0};
    default:
        return is_fire_button(b) ? PadEvent{PAD_KEY, KEY_SPACE} : PadEvent{PAD_NONE, 0};
    }
}

PadEvent button_down(const SDL_ControllerButtonEvent& e) {
    Pad* p = pad_of(e.which);
    if (!p) return {PAD_NONE, 0};
    follow_chord();
    PadEvent pad = button_meaning(p, e.button);
    pad.button = e.button;
    return pad;
}
} // namespace

bool stick_past(int value, bool was_past) {
    return value >= (was_past ? STICK_RELEASE : STICK_PRESS);
}

void platform_set_pad_mappings_file(const std::string& path) {
    g_mappings_file = path;
}

bool sdl_pads_start() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    // SDL reads its own database and SDL_GAMECONTROLLERCONFIG as its joysticks start; the
    // player's file comes on top, before any pad is opened (the window opens each pad as it
    // handles the pad's event, and a joystick the file maps is told of then).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "skyframe: no gamepads (%s)\n", SDL_GetError());
        return false;
    }
    if (!g_mappings_file.empty()) add_player_mappings();
    return true;
}

void sdl_pads_stop() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (Pad& p : g_pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    for (Pad& p : g_pads)
        p = {};
    g_quit_due.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadEvent sdl_pad_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        return open_pad(e.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
        return close_pad(e.cdevice.which);
    case SDL_CONTROLLERAXISMOTION:
        return axis_moved(e.caxis);
    case SDL_CONTROLLERBUTTONDOWN:
        return button_down(e.cbutton);
    case SDL_CONTROLLERBUTTONUP: {
        follow_chord();
        Pad* p = pad_of(e.cbutton.which);
        if (!p || e.cbutton.button != SDL_CONTROLLER_BUTTON_BACK || !p->back_alone)
            return {PAD_NONE, 0};
        p->back_alone = false;
        return {PAD_BACK, 0};
    }
    default:
        return {PAD_NONE, 0};
    }
}

bool sdl_pad_held(int virtual_key) {
    for (const Pad& p : g_pads) {
        if (!p.controller) continue;
        switch (virtual_key) {
        case KEY_UP:
            if (p.stick_up || button(p, SDL_CONTROLLER_BUTTON_DPAD_UP)) return true;
            break;
        case KEY_DOWN:
            if (p.stick_down || button(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) return true;
            break;
        case KEY_SPACE:
            if (p.trigger) return true;
            for (int b = SDL_CONTROLLER_BUTTON_A; b <= SDL_CONTROLLER_BUTTON_Y; ++b)
                if (button(p, (SDL_GameControllerButton)b)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

int sdl_pads_open() {
    int n = 0;
    for (const Pad& p : g_pads)
        n += p.controller != nullptr;
    return n;
}

std::optional<std::chrono::steady_clock::time_point> sdl_pad_quit_due() {
    return g_quit_due;
}

void sdl_pad_quit_said() {
    g_quit_due.reset();
}
