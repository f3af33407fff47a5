// The game's command line.
#pragma once

#include "platform/platform.h"
#include "run/stage_pack.h"

#include <string>

struct GameOptions {
    int full_screen = -1; // 1 --fullscreen, 0 --window, -1 as the settings say
    bool mute = false;
    int volume = -1;  // 0 to 100; -1 as the settings say
    int scale = -1;   // a PlatformScale; -1 as the settings say
    int render = -1;  // a PlatformRender; -1 as the settings say
    int speed = 0;    // --speed N: the game's speed in percent; 0 as the settings say
    int palette = -1; // a PresentedPalette; -1 as the settings say
    std::string data_dir;
    int stage = 0;           // --stage N: a practice game from stage N
    bool any = false;        // --any: every stage is open to --stage
    bool timer = false;      // --timer: start with the timer shown
    bool ghost = false;      // --ghost: start with the ghost raced
    bool show_keys = false;  // --show-keys: start with the keys shown
    bool records = false;    // --records: print the records and exit
    std::string replay;      // --replay FILE: play a key script in the window
    std::string stages_dir;  // a pack of the player's own stages
    std::string hub;         // --hub URL: the hub's address, over the settings' hub
    bool hub_stages = false; // --hub-stages: list the hub's stages and exit
    std::string hub_play;    // --hub-play ID: play a hub stage
    int pack = -1;           // --pack: a ShippedSet; -1 as the settings say
};

enum GameParse : int {
    GAME_PARSE_RUN,
    GAME_PARSE_HELP,
    GAME_PARSE_VERSION,
    GAME_PARSE_KEYS, // --keys: print the keys and the pad's buttons
    GAME_PARSE_ERROR
};

// GAME_PARSE_ERROR with a one-line reason in *error.
GameParse parse_game_options(int argc, char** argv, GameOptions* options, std::string* error);

extern const char* const GAME_USAGE;

// A volume as both the command line and the settings file write it: a whole number from 0 to
// 100 in at most three digits. False, with *volume untouched, for anything else.
bool parse_volume(const std::string& text, int* volume);
