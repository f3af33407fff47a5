// The skyframe executable: the command line, the choices kept between runs, the data folder,
// then the game.
#include "game/flow.h"
#include "platform/data_file.h"
#include "platform/desktop_controls.h"
#include "platform/echoed_text.h"
#include "platform/platform.h"
#include "platform/standard_descriptors.h"
#include "records/ghost.h"
#include "records/race_overlay.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "run/data_dir.h"
#include "run/key_script.h"
#include "run/stage_pack.h"
#include "shell/hub_link.h"
#include "shell/options.h"
#include "shell/play_modes.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "shell/title_menu.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Into the named data folder, or the first of the usual places that holds the data. When
// there is none, one message says where the game looked or what the named folder lacks.
bool enter_data(const std::string& dir, const char* argv0) {
    const DataDirEntry entry = enter_game_data(dir, argv0);
    if (!entry.entered) platform_message_box(entry.message.c_str(), "skyframe", false);
    return entry.entered;
}

// The key script of --replay, read before the game changes into its data folder.
bool read_replay(const std::string& path, KeyScript* script, int* start_stage) {
    std::string text, error;
    if (read_key_file(path, &text, &error) == KEY_FILE_OK &&
        parse_key_script(text, script, &error)) {
        *start_stage = replay_start_stage(text);
        return true;
    }
    std::fprintf(stderr, "skyframe: %s%s\n",
                 error.rfind("line ", 0) == 0 ? (path + ": ").c_str() : "", error.c_str());
    return false;
}

// A stage the set in play has, for --stage and for the stage a replay starts at (whose names
// its file); another is refused as any option the command line gets wrong.
bool stage_in_set(int stage, const std::string& whose) {
    if (stage <= g_stage_count) return true;
    std::fprintf(stderr, "skyframe: %sthere are %d stages, no stage %d\n",
                 whose.empty() ? "" : (printable(whose) + ": ").c_str(), g_stage_count, stage);
    return false;
}

// --stage N is open once stage N has been reached in a game; stage 1 always is. --any opens
// any, and a practice on a stage not open marks no stage reached: it opens nothing.
bool stage_open(const GameOptions& options) {
    if (!stage_in_set(options.stage, "")) return false;
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    const uint16_t reached = (set ? set->reached : 0) | 1;
    if (reached & (1u << (options.stage - 1))) return true;
    if (options.any) {
        g_records.marks_reached = false;
        return true;
    }
    std::fprintf(stderr, "skyframe: stage %d is not open yet; the open stages are %s\n",
                 options.stage, open_stages_text(reached).c_str());
    return false;
}

// The player's own stages in place of the game's, taken before the game changes into its data
// folder.
bool play_stage_pack(const std::string& dir) {
    std::string error;
    if (use_stage_pack(dir, &error)) return true;
    platform_message_box(("the stages cannot be played: " + error).c_str(), "skyframe", false);
    return false;
}

// The shipped set --pack names, or else the one the settings kept; the game's own when the
// expert pack cannot be played (a broken install), after a line saying why.
void play_shipped_set(const GameOptions& options, PlatformPreferences* preferences) {
    if (options.pack >= 0) preferences->expert_stages = options.pack == SET_EXPERT;
    std::string error;
    if (use_shipped_set(preferences->expert_stages ? SET_EXPERT : SET_CLASSIC, &error)) return;
    std::fprintf(stderr, "skyframe: the expert stages cannot be played: %s; the game's own are\n",
                 error.c_str());
    preferences->expert_stages = false;
}

} // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    GameOptions options;
    std::string error;
    const GameParse parse = parse_game_options(argc, argv, &options, &error);
    switch (parse) {
    case GAME_PARSE_HELP:
        std::fputs(GAME_USAGE, stdout);
        return SHELL_CLOSED;
    case GAME_PARSE_VERSION:
        std::printf("skyframe %s\n", SKYFRAME_VERSION);
        return SHELL_CLOSED;
    case GAME_PARSE_ERROR:
        std::fprintf(stderr, "skyframe: %s\n%s", error.c_str(), GAME_USAGE);
        return SHELL_USAGE;
    case GAME_PARSE_KEYS:
    case GAME_PARSE_RUN:
        break;
    }

    PlatformPreferences preferences;
    // Found before the game changes into its data folder.
    std::string note;
    std::string settings = settings_path(&note);
    if (!note.empty()) std::fprintf(stderr, "skyframe: %s\n", note.c_str());
    switch (settings.empty() ? SETTINGS_READ : read_settings(settings, &preferences, &error)) {
    case SETTINGS_READ:
        break;
    case SETTINGS_BROKEN:
        std::fprintf(stderr, "skyframe: %s; the file is ignored and written anew on exit\n",
                     error.c_str());
        break;
    case SETTINGS_NOT_A_FILE:
        std::fprintf(stderr, "skyframe: %s\n", error.c_str());
        settings.clear();
        break;
    }
    if (options.full_screen >= 0) preferences.full_screen = options.full_screen == 1;
    if (options.mute) preferences.muted = true;
    if (options.volume >= 0) preferences.volume = options.volume;
    if (options.scale >= 0) preferences.scale = (PlatformScale)options.scale;
    if (options.render >= 0) preferences.render = (PlatformRender)options.render;
    if (options.speed > 0) preferences.speed = options.speed;
    if (options.palette >= 0) preferences.palette = (PresentedPalette)options.palette;
    platform_bind_keys(preferences.keys);
    if (parse == GAME_PARSE_KEYS) {
        platform_print_controls(stdout);
        return SHELL_CLOSED;
    }
    // The player's own pad mappings live beside the settings.
    if (!settings.empty())
        platform_set_pad_mappings_file(
            std::filesystem::path(settings).replace_filename("gamecontrollerdb.txt"));

    g_hub.url = options.hub.empty() ? preferences.hub : options.hub;
    g_hub.name = preferences.hub_name.empty() ? default_hub_name() : preferences.hub_name;
    g_hub.client = hub_client_path(executable_path(argv[0]).c_str());
    // Worked out before the data folder is entered, so that nothing in it is read as relative to
    // the data.
    const std::string records = default_records_dir(&note);
    if (!note.empty()) std::fprintf(stderr, "skyframe: %s\n", note.c_str());
    g_hub.records = records;
    if (options.hub_stages) return hub_list_stages() == 0 ? SHELL_CLOSED : SHELL_FAILED;
    if (!options.hub_play.empty()) {
        const std::string folder = hub_fetch_stage(options.hub_play);
        if (folder.empty() || !play_stage_pack(folder)) return SHELL_FAILED;
        g_hub.stage = options.hub_play;
    }

    if (!options.stages_dir.empty() && !play_stage_pack(options.stages_dir)) return SHELL_FAILED;
    if (options.timer) preferences.timer = true;

    KeyScript replay;
    int replay_stage = 0;
    if (!options.replay.empty() && (!read_replay(options.replay, &replay, &replay_stage) ||
                                    !stage_in_set(replay_stage, options.replay)))
        return SHELL_USAGE;
    if (!enter_data(options.data_dir, argv[0])) return SHELL_FAILED;
    if (options.stages_dir.empty() && options.hub_play.empty())
        play_shipped_set(options, &preferences);
    const bool replaying = !options.replay.empty();
    const std::string shipped = shipped_stage_hash(executable_path(argv[0]).c_str());
    const bool keeping = !replaying && !options.records;
    records_session_start(records, shipped, replaying ? replay_stage : options.stage, keeping);
    const bool choosable = keeping && !options.stage && options.hub_play.empty();
    stage_choice_start(records, shipped, choosable);
    title_menu_start(choosable);
    if (options.records) {
        std::fputs(records_table(g_records.store).c_str(), stdout);
        return SHELL_CLOSED;
    }
    if (options.stage && !stage_open(options)) return SHELL_USAGE;
    // The bests go to the hub by the client, started now for what earlier games queued and
    // again once this one has ended.
    if (!g_hub.url.empty() && g_records.keeping) {
        g_records.kept = hub_queue_bests;
        hub_send_queue();
    }
    if (replaying)
        play_mode_replay(replay, replay_stage);
    else
        play_mode_play(options.stage);
    shell_set_tick_hooks(play_mode_hooks());
    g_timer.shown = preferences.timer;
    parse_ghost_mode(preferences.ghost, &g_ghost.mode);
    if (g_ghost.mode != GHOST_OFF) g_ghost.chosen = g_ghost.mode;
    if (options.ghost) g_ghost.mode = g_ghost.chosen;
    g_keys_view.shown = preferences.show_keys || options.show_keys;

    platform_set_preferences(preferences);
    const int status = shell_run();
    PlatformPreferences kept = platform_preferences();
    kept.timer = g_timer.shown;
    kept.ghost = ghost_mode_name(g_ghost.mode);
    kept.show_keys = g_keys_view.shown;
    ShippedSet set;
    if (played_shipped_set(&set)) kept.expert_stages = set == SET_EXPERT;
    if (status == SHELL_CLOSED && !settings.empty() && !write_settings(settings, kept, &error))
        std::fprintf(stderr, "skyframe: %s\n", error.c_str());
    if (g_records.kept) hub_send_queue();
    return status;
}
