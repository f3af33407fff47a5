/*
 * Turns the command line into a GameOptions, a request to print something, or a one-line error.
 * Arguments are read from left to right into a local struct; after the loop come the checks on
 * options that need or exclude each other, and the caller's struct is written once those have
 * passed. A field still at its default means the option was not given, which lets main lay the
 * given ones over the settings. The number parser behind the volume and the stage leaves its
 * result alone when it refuses a text.
 */
#include "shell/options.h"

#include "game/stage.h"
#include "platform/echoed_text.h"
#include "shell/game_speed.h"

#include <cstring>

// The choices listed here are plain text, as they are in most of the error messages below. A
// change to GAME_SPEEDS, for one, has to be repeated by hand in this text and in the --speed
// error.
const char* const GAME_USAGE =
    "usage: skyframe [--window | --fullscreen] [--mute] [--volume N] [--scale HOW]\n"
    "                [--render HOW] [--speed N] [--palette P] [--data DIR]\n"
    "                [--pack SET | --stages DIR] [--timer] [--ghost] [--show-keys]\n"
    "                [--stage N [--any] | --replay FILE] [--hub URL] [--hub-play ID]\n"
    "       skyframe --records | --keys | --hub-stages | --help | --version\n"
    "  --window      play in a window (Alt+Enter switches while playing)\n"
    "  --fullscreen  play full screen (the first start's choice)\n"
    "  --mute        start with the sound off (M switches while playing)\n"
    "  --volume N    sound volume from 0 to 100\n"
    "  --scale HOW   sharp: fill the screen's height, sharp (the default);\n"
    "                integer: whole multiples only, with bars around\n"
    "  --render HOW  who scales: gpu, the graphics card; cpu, the processor; auto (the\n"
    "                default): the processor where OpenGL itself runs on it\n"
    "  --speed N     the game's speed in percent: 100, 90, 80, 70, 60 or 50;\n"
    "                below 100 a tick lasts longer and bests are kept apart\n"
    "                (S steps it while paused)\n"
    "  --palette P   the colours shown: design (the game's own); contrast: hazards,\n"
    "                balls and the balloon in strong colours on a darkened backdrop;\n"
    "                safe: colours kept apart by the common colour-vision deficiencies\n"
    "  --data DIR    the folder holding bmp/, sound/ and stage/\n"
    "  --pack SET    the stages to play: classic (the game's own) or expert (fifteen more,\n"
    "                harder); Left and Right choose on the title\n"
    "  --stages DIR  play your own stages: DIR holds stage01.std, stage02.std, ...\n"
    "  --timer       show the stage timer and best (T switches while playing)\n"
    "  --ghost       race the ghost of your best (or the solver's line, as\n"
    "                settings.ini's ghost = solver says; G switches while playing)\n"
    "  --show-keys   show the keys of each tick (I switches while playing)\n"
    "  --stage N     practise from stage N, one reached in a game (--any: any stage);\n"
    "                R starts the attempt again at its first tick of play\n"
    "  --replay FILE play a key script (a best's replay) in the window\n"
    "  --records     print the best times and exit\n"
    "  --keys        print the keys and the pad's buttons, then end\n"
    "  --hub URL     send new bests to the hub at URL (hub = URL in the settings)\n"
    "  --hub-stages  list the hub's proven stages and exit\n"
    "  --hub-play ID play the hub's stage ID\n"
    "Keys: Up and Down turn the frame, Space fires, P or Pause pauses, M mutes,\n"
    "Alt+Enter switches full screen, T shows the timer, G the ghost, I the keys, Escape quits;\n"
    "on the title Up and Down move through its menu (play, practice, records, the stages),\n"
    "Space chooses, and Left and Right choose the stages or the stage to practise.\n"
    "S while paused slows the game, A while paused shows the aim line (aim = on).\n"
    "With fire = toggle in the settings a press of Space starts firing, the next stops it.\n"
    "A gamepad plays too. The window, mute, volume, scale, render, speed, palette, aim line,\n"
    "key, timer, ghost, keys shown and stage set choices are kept in\n"
    "$XDG_CONFIG_HOME/skyframe/settings.ini (~/.config/skyframe/settings.ini when\n"
    "XDG_CONFIG_HOME is not set), the records and the replays of the bests in\n"
    "$XDG_DATA_HOME/skyframe/ (~/.local/share/skyframe/).\n";

namespace {

// One to three decimal digits making a number from low to high: the form of the volume and of
// the stage number.
bool parse_small_number(const std::string& text, int low, int high, int* value) {
    // Three digits keep n at 999 or less, so the sum below cannot overflow however long the
    // argument is. Leading zeros count as digits: "007" is 7, but "0100" is refused.
    if (text.empty() || text.size() > 3) return false;
    int n = 0;
    for (char c : text) {
        // Signs, spaces and decimal points fail here, so "-5" and "5.0" are refused rather than
        // read in part.
        if (c < '0' || c > '9') return false;
        // "42" goes from 0 to 4, then to 4 * 10 + 2 = 42.
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    *value = n;
    return true;
}

bool parse_stage_number(const std::string& text, int* stage) {
    // The range starts at 1 because a stage of 0 in GameOptions means that --stage was not given.
    return parse_small_number(text, 1, MAX_STAGES, stage);
}

} // namespace

bool parse_volume(const std::string& text, int* volume) {
    return parse_small_number(text, 0, 100, volume);
}

// The first argument that is wrong ends the parse with its reason. --help, --version and --keys
// end it too, as soon as they are reached: what follows them is not looked at, and *options stays
// as the caller had it, even for options given before them. When an option is repeated, the last
// one counts.
GameParse parse_game_options(int argc, char** argv, GameOptions* options, std::string* error) {
    GameOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --volume=N and --data=DIR as well as --volume N and --data DIR (and --stages).
        std::string value;
        // Kept apart from value because a joined value can be empty: "--data=" must be refused for
        // its empty folder, not take the next argument as its value.
        bool joined = false;
        const size_t equals = arg.find('=');
        // The split is at the first equals sign, so "--data=a=b" gives the folder "a=b". An
        // argument without the two dashes is left whole.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            joined = true;
        }
        // An option with a value has to be named both here and in the chain below. Left out here,
        // it ends as an unknown option; left out there, it falls through to the last branch and is
        // read as a volume.
        const bool takes_value = arg == "--volume" || arg == "--data" || arg == "--stages" ||
                                 arg == "--scale" || arg == "--render" || arg == "--stage" ||
                                 arg == "--replay" || arg == "--hub" || arg == "--hub-play" ||
                                 arg == "--speed" || arg == "--pack" || arg == "--palette";
        // Refused before the options are told apart, so "--mute=0" is an error and does not mute.
        if (joined && !takes_value) {
            *error = printable(arg) + " takes no value";
            return GAME_PARSE_ERROR;
        }
        if (arg == "--help" || arg == "-h") return GAME_PARSE_HELP;
        if (arg == "--version") return GAME_PARSE_VERSION;
        if (arg == "--keys") return GAME_PARSE_KEYS;
        if (arg == "--window" || arg == "--fullscreen") {
            // The comparison gives 1 or 0, both distinct from the -1 that leaves the choice to the
            // settings.
            o.full_screen = arg == "--fullscreen";
        } else if (arg == "--hub-stages") {
            o.hub_stages = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--any") {
            o.any = true;
        } else if (arg == "--timer") {
            o.timer = true;
        } else if (arg == "--records") {
            o.records = true;
        } else if (arg == "--ghost") {
            o.ghost = true;
        } else if (arg == "--show-keys") {
            o.show_keys = true;
        } else if (takes_value) {
            if (!joined) {
                // Only the separate form looks ahead; as the last argument, the option has nothing
                // to take.
                if (i + 1 == argc) {
                    *error = arg + " needs a value";
                    return GAME_PARSE_ERROR;
                }
                // Stepping i here keeps the loop from reading the value as an option. The next
                // argument is taken whatever it looks like: "--data --mute" names a folder
                // "--mute" and mutes nothing.
                value = argv[++i];
            }
            if (arg == "--data" || arg == "--stages" || arg == "--replay") {
                // An empty string in GameOptions means the option was not given, so an empty value
                // let through would be dropped without a word.
                if (value.empty()) {
                    *error = arg + " needs " + (arg == "--replay" ? "a file" : "a folder");
                    return GAME_PARSE_ERROR;
                }
                if (arg == "--data")
                    o.data_dir = value;
                else if (arg == "--stages")
                    o.stages_dir = value;
                else
                    o.replay = value;
            } else if (arg == "--hub" || arg == "--hub-play") {
                if (value.empty()) {
                    *error = arg + " needs a value";
                    return GAME_PARSE_ERROR;
                }
                if (arg == "--hub")
                    o.hub = value;
                else
                    o.hub_play = value;
            } else if (arg == "--stage") {
                if (!parse_stage_number(value, &o.stage)) {
                    *error = "--stage takes a stage from 1 to " + std::to_string(MAX_STAGES) +
                             ", not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
            } else if (arg == "--speed") {
                // The text must match one of GAME_SPEEDS exactly: "70" is taken, while "75" and
                // "070" are not. None of the speeds is 0, which stays free to mean no --speed.
                if (!parse_game_speed(value.c_str(), &o.speed)) {
                    *error = "--speed takes 100, 90, 80, 70, 60 or 50, not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
            } else if (arg == "--palette") {
                // Parsed into a local of the enum's type, because the field is an int that must
                // also hold -1 for not given. The pack, scale and render branches do the same.
                PresentedPalette palette;
                if (!parse_presented_palette(value.c_str(), &palette)) {
                    *error = "--palette takes design, contrast or safe, not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
                o.palette = palette;
            } else if (arg == "--pack") {
                ShippedSet set;
                if (!parse_shipped_set(value, &set)) {
                    *error = "--pack takes classic or expert, not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
                o.pack = set;
            } else if (arg == "--scale") {
                PlatformScale scale;
                if (!parse_scale(value, &scale)) {
                    *error = std::string("--scale takes ") + SCALE_NAMES[0] + " or " +
                             SCALE_NAMES[1] + ", not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
                o.scale = scale;
            } else if (arg == "--render") {
                PlatformRender render;
                if (!parse_render(value, &render)) {
                    *error = "--render takes auto, gpu or cpu, not " + quoted(value);
                    return GAME_PARSE_ERROR;
                }
                o.render = render;
            } else if (!parse_volume(value, &o.volume)) {
                *error = "--volume takes a whole number from 0 to 100, not " + quoted(value);
                return GAME_PARSE_ERROR;
            }
        } else {
            *error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") +
                     printable(arg);
            return GAME_PARSE_ERROR;
        }
    }
    // Checked after the loop so that the order does not matter: "--any --stage 5" and "--stage 5
    // --any" are alike.
    if (o.any && !o.stage) {
        *error = "--any goes with --stage N";
        return GAME_PARSE_ERROR;
    }
    if (o.pack >= 0 && !o.stages_dir.empty()) {
        *error = "--pack and --stages each name the stages to play; give one";
        return GAME_PARSE_ERROR;
    }
    // A hub stage is itself loaded as a stage pack and played as an ordinary game, so a second
    // pack, a practice stage or a replay would contradict it.
    if (!o.hub_play.empty() && (!o.stages_dir.empty() || o.stage || !o.replay.empty())) {
        *error = "--hub-play plays a hub's stage; leave out --stages, --stage and --replay";
        return GAME_PARSE_ERROR;
    }
    // A replay gets its first stage from the key script's own text, so a stage given beside it
    // could disagree with the recorded keys.
    if (o.stage && !o.replay.empty()) {
        *error = "--replay plays the stages its key script names; leave out --stage";
        return GAME_PARSE_ERROR;
    }
    *options = o;
    return GAME_PARSE_RUN;
}
