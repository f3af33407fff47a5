// Gamepads, through SDL's virtual joystick mapped as a game controller, with SDL's dummy video
// driver: what each button and axis gives the tick, plugging and unplugging, Start and the
// quit chord.
#include "platform/desktop_controls.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

class Pad : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's dummy window never has the keyboard's focus, without which SDL drops a pad's
        // presses (the game pauses when its window loses the focus anyway).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(platform_window_create("skyframe"));
        drain();
        plug();
        ASSERT_TRUE(saw(PLATFORM_EVENT_PAD_ADDED));
        rest();
    }
    void TearDown() override {
        // Unplugged, the pad pauses the game: P resumes it for the next test.
        unplug();
        EXPECT_TRUE(saw(PLATFORM_EVENT_PAD_REMOVED));
        EXPECT_EQ(seen_key(SDLK_p, SDL_SCANCODE_P), PLATFORM_EVENT_RESUME);
        platform_window_destroy();
        drain();
    }

    // A pad with every button and axis a game controller has, as SDL numbers them.
    void plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        index_ = index;
        joystick_ = SDL_JoystickOpen(index);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

    // Every pending event, as the game sees them.
    std::vector<PlatformEventKind> drain() {
        std::vector<PlatformEventKind> kinds;
        PlatformEvent e;
        while (platform_poll_event(&e))
            kinds.push_back(e.kind);
        return kinds;
    }
    PlatformEventKind seen_key(SDL_Keycode sym, SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
        PlatformEvent event{};
        EXPECT_TRUE(platform_poll_event(&event));
        return event.kind;
    }
    bool saw(PlatformEventKind kind) {
        for (PlatformEventKind k : drain())
            if (k == kind) return true;
        return false;
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    // A value as the game controller reports it: a trigger from 0 (let go) to 32767, which
    // the virtual joystick's axis gives from -32767 to 32767 (SDL rounds down).
    void axis(SDL_GameControllerAxis a, int value) {
        const bool trigger =
            a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        SDL_JoystickSetVirtualAxis(joystick_, a, (Sint16)(trigger ? 2 * value - 32767 : value));
    }
    // The keys of the next tick, after the pad's state has come in.
    uint8_t tick() {
        drain();
        return platform_read_input().keys;
    }
    void rest() {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            button((SDL_GameControllerButton)b, false);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            axis((SDL_GameControllerAxis)a, 0);
        tick();
        tick();
    }

    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
};

// Unplugged mid-game, the pad pauses the game as a lost focus does; plugged in again it plays
// at once. (Every test's pad is plugged in and out by the fixture.)
TEST_F(Pad, UnpluggingPausesAndAPadPluggedInPlaysAtOnce) {
    EXPECT_EQ(sdl_pads_open(), 1);
    unplug();
    EXPECT_TRUE(saw(PLATFORM_EVENT_PAD_REMOVED));
    EXPECT_EQ(sdl_pads_open(), 0);
    const uint32_t stopped = platform_clock();
    SDL_Delay(20);
    EXPECT_EQ(platform_clock(), stopped);
    plug();
    EXPECT_TRUE(saw(PLATFORM_EVENT_PAD_ADDED));
    EXPECT_EQ(seen_key(SDLK_p, SDL_SCANCODE_P), PLATFORM_EVENT_RESUME);
    rest();
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(tick(), KEY_BIT_DOWN);
}

// Each input against the tick's keys: the D-pad and the left stick turn, the face buttons and
// the right trigger fire, and nothing else reaches the game.
TEST_F(Pad, ButtonsAndAxesGiveTheGamesKeys) {
    struct Input {
        int button; // an SDL_GameControllerButton, or -1
        int axis;   // an SDL_GameControllerAxis, or -1
        int value;
    };
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        uint8_t keys;
    };
    const int edge = STICK_PRESS;
    const Case cases[] = {
        {"nothing", {}, 0},
        {"D-pad up", {{SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0}}, KEY_BIT_UP},
        {"D-pad down", {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0}}, KEY_BIT_DOWN},
        {"D-pad left", {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0}}, 0},
        {"south", {{SDL_CONTROLLER_BUTTON_A, -1, 0}}, KEY_BIT_SPACE},
        {"east", {{SDL_CONTROLLER_BUTTON_B, -1, 0}}, KEY_BIT_SPACE},
        {"west", {{SDL_CONTROLLER_BUTTON_X, -1, 0}}, KEY_BIT_SPACE},
        {"north", {{SDL_CONTROLLER_BUTTON_Y, -1, 0}}, KEY_BIT_SPACE},
        {"left shoulder", {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, 0}}, 0},
        {"right trigger", {{-1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}}, KEY_BIT_SPACE},
        {"right trigger, light", {{-1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, edge - 1}}, 0},
        {"left trigger", {{-1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767}}, 0},
        {"stick up, inside the dead zone", {{-1, SDL_CONTROLLER_AXIS_LEFTY, -(edge - 1)}}, 0},
        {"stick up, at the dead zone", {{-1, SDL_CONTROLLER_AXIS_LEFTY, -edge}}, KEY_BIT_UP},
        {"stick up, all the way", {{-1, SDL_CONTROLLER_AXIS_LEFTY, -32768}}, KEY_BIT_UP},
        {"stick down, inside", {{-1, SDL_CONTROLLER_AXIS_LEFTY, edge - 1}}, 0},
        {"stick down, at", {{-1, SDL_CONTROLLER_AXIS_LEFTY, edge}}, KEY_BIT_DOWN},
        {"stick sideways", {{-1, SDL_CONTROLLER_AXIS_LEFTX, 32767}}, 0},
        {"right stick", {{-1, SDL_CONTROLLER_AXIS_RIGHTY, -32768}}, 0},
        {"D-pad up and south",
         {{SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0}, {SDL_CONTROLLER_BUTTON_A, -1, 0}},
         KEY_BIT_UP | KEY_BIT_SPACE},
        {"stick down and the trigger",
         {{-1, SDL_CONTROLLER_AXIS_LEFTY, 20000}, {-1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000}},
         KEY_BIT_DOWN | KEY_BIT_SPACE},
    };
    for (const Case& c : cases) {
        rest();
        for (const Input& in : c.inputs) {
            if (in.button >= 0) button((SDL_GameControllerButton)in.button, true);
            if (in.axis >= 0) axis((SDL_GameControllerAxis)in.axis, in.value);
        }
        EXPECT_EQ(tick(), c.keys) << c.name;
        EXPECT_EQ(tick(), c.keys) << c.name << ", held";
    }
}

// The D-pad's left and right are the title's Left and Right, events of the window's.
TEST_F(Pad, TheDpadsLeftAndRightAreTheTitlesLeftAndRight) {
    rest();
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(saw(PLATFORM_EVENT_LEFT));
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_TRUE(saw(PLATFORM_EVENT_RIGHT));
}

// A stick pressed past the dead zone stays pressed down to 20 % of its travel, so one resting
// near the edge does not flicker; from rest it takes the full 30 % again.
TEST_F(Pad, TheStickHasHysteresis) {
    const int steps[][2] = {
        // value, keys of the tick
        {-(STICK_PRESS - 200), 0},
        {-STICK_PRESS, KEY_BIT_UP},
        {-(STICK_PRESS - 200), KEY_BIT_UP},
        {-STICK_RELEASE, KEY_BIT_UP},
        {-(STICK_RELEASE - 1), 0},
        {-(STICK_PRESS - 200), 0},
        {STICK_PRESS + 500, KEY_BIT_DOWN},
        {STICK_RELEASE + 100, KEY_BIT_DOWN},
        {-(STICK_PRESS + 500), KEY_BIT_UP}, // straight across: down lets go, up takes over
        {0, 0},
    };
    for (const auto& step : steps) {
        axis(SDL_CONTROLLER_AXIS_LEFTY, step[0]);
        EXPECT_EQ(tick(), step[1]) << "stick at " << step[0];
    }
    const int triggers[][2] = {{STICK_PRESS, KEY_BIT_SPACE},
                               {STICK_RELEASE, KEY_BIT_SPACE},
                               {STICK_RELEASE - 1, 0},
                               {STICK_PRESS - 1, 0}};
    for (const auto& step : triggers) {
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, step[0]);
        EXPECT_EQ(tick(), step[1]) << "trigger at " << step[0];
    }
}

// A button pressed and let go between two ticks, or a stick flicked there and back, counts
// for the next tick once, through the key latch, as a keyboard tap does.
TEST_F(Pad, ATapBetweenTwoTicksCountsOnce) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    drain();
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(tick(), KEY_BIT_SPACE);
    EXPECT_EQ(tick(), 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    drain();
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(tick(), KEY_BIT_DOWN);
    EXPECT_EQ(tick(), 0);
}

// Start pauses and resumes, and taps made while paused are forgotten.
TEST_F(Pad, StartPausesAndResumes) {
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(saw(PLATFORM_EVENT_PAUSE));
    button(SDL_CONTROLLER_BUTTON_START, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    drain();
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(saw(PLATFORM_EVENT_RESUME));
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(tick(), 0);
}

// While paused the right shoulder steps the speed and Y opens the options; in play the
// shoulder is nothing and Y fires.
TEST_F(Pad, WhilePausedTheShoulderStepsTheSpeedAndYOpensTheOptions) {
    auto press = [&](SDL_GameControllerButton b, PlatformEventKind kind) {
        button(b, true);
        EXPECT_TRUE(saw(kind)) << b;
        button(b, false);
        drain();
    };
    press(SDL_CONTROLLER_BUTTON_START, PLATFORM_EVENT_PAUSE);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PLATFORM_EVENT_SPEED);
    press(SDL_CONTROLLER_BUTTON_Y, PLATFORM_EVENT_OPTIONS);
    press(SDL_CONTROLLER_BUTTON_START, PLATFORM_EVENT_RESUME);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_FALSE(saw(PLATFORM_EVENT_SPEED));
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(tick(), KEY_BIT_SPACE);
    button(SDL_CONTROLLER_BUTTON_Y, false);
    tick();
}

// The options screen's buttons: the D-pad and the stick move, A chooses, B and Start go back,
// each from a pad and with no key's name; nothing reaches the game.
TEST_F(Pad, TheOptionsScreenHasThePadsButtons) {
    platform_set_menu_mode(true);
    auto menu = [&]() {
        PlatformEvent e;
        PlatformMenuKey got = MENU_NONE;
        while (platform_poll_event(&e))
            if (e.kind == PLATFORM_EVENT_MENU) {
                EXPECT_TRUE(e.pad);
                EXPECT_EQ(e.key, "");
                got = e.menu;
            }
        return got;
    };
    const std::pair<SDL_GameControllerButton, PlatformMenuKey> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, MENU_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MENU_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MENU_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MENU_RIGHT},
        {SDL_CONTROLLER_BUTTON_A, MENU_OK},
        {SDL_CONTROLLER_BUTTON_B, MENU_BACK},
        {SDL_CONTROLLER_BUTTON_START, MENU_BACK},
        {SDL_CONTROLLER_BUTTON_X, MENU_NONE},
    };
    for (const auto& [b, expected] : cases) {
        button(b, true);
        EXPECT_EQ(menu(), expected) << b;
        button(b, false);
        menu();
    }
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(menu(), MENU_DOWN);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    menu();
    EXPECT_EQ(platform_read_input().keys, 0);
    platform_set_menu_mode(false);
}

// Back pressed and let go alone is a retry, as it is let go; with Start pressed while it was
// held (the start of the quit chord) it is none.
TEST_F(Pad, BackAloneRetries) {
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_FALSE(saw(PLATFORM_EVENT_RETRY)) << "not while held";
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_TRUE(saw(PLATFORM_EVENT_RETRY));

    button(SDL_CONTROLLER_BUTTON_BACK, true);
    drain();
    button(SDL_CONTROLLER_BUTTON_START, true);
    drain();
    button(SDL_CONTROLLER_BUTTON_START, false);
    drain();
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_FALSE(saw(PLATFORM_EVENT_RETRY));
}

// Back held with Start for a second is Escape, once, even while the loop sleeps; let go
// earlier it is nothing, and Start pressed while Back is held does not pause.
TEST_F(Pad, BackWithStartHeldForASecondQuits) {
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    drain();
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_FALSE(saw(PLATFORM_EVENT_PAUSE));
    button(SDL_CONTROLLER_BUTTON_START, false);
    drain();
    EXPECT_FALSE(sdl_pad_quit_due());

    const Clock::time_point pressed = Clock::now();
    button(SDL_CONTROLLER_BUTTON_START, true);
    drain();
    ASSERT_TRUE(sdl_pad_quit_due());
    // Waits as the paused loop does, far past the second: the chord ends the wait, which
    // never reaches its own end. (The chord begins as its press is handled, after `pressed`.)
    const uint32_t due = platform_clock() + 30000;
    PlatformEvent e{};
    do {
        ASSERT_TRUE(platform_wait_event_until(&e, due)) << "no Escape from the chord";
    } while (e.kind != PLATFORM_EVENT_ESCAPE);
    EXPECT_GE(Clock::now() - pressed, std::chrono::seconds(1));
    EXPECT_FALSE(saw(PLATFORM_EVENT_ESCAPE)); // once
}
} // namespace

namespace {
// The player's own mapping file is read as the pads start, before any pad is opened. (SDL's
// virtual joysticks always take their own mapping, so the file's is looked up by its id.)
TEST(PadMappings, ThePlayersOwnFileIsReadAsThePadsStart) {
    const char* guid = "030000005e0400000b0b000000000000";
    const ScratchData scratch("pad");
    const std::string path = (scratch / "gamecontrollerdb.txt").string();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "# mine\n%s,Homemade Pad,a:b2,start:b3,leftx:a0,lefty:a1,platform:Linux,\n",
                 guid);
    std::fclose(file);
    const SDL_JoystickGUID id = SDL_JoystickGetGUIDFromString(guid);
    platform_set_pad_mappings_file(path);
    ASSERT_TRUE(platform_window_create("skyframe"));
    char* mapping = SDL_GameControllerMappingForGUID(id);
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Homemade Pad,a:b2,start:b3"), std::string::npos)
        << mapping;
    SDL_free(mapping);
    platform_window_destroy();
    PlatformEvent e;
    while (platform_poll_event(&e)) {
    }
    platform_set_pad_mappings_file("");
}
} // namespace
