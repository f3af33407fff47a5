// The skyframe executable: the command line, the choices kept between runs, the data folder,
// then the game.
#include "game/flow.h"
#include "platform/data_file.h"
#include "platform/desktop_controls.h"
#include "platform/platform.h"
#include "platform/standard_descriptors.h"
#include "shell/data_dir.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/stage_pack.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Into the named data folder, or the first of the usual places that holds the data. When
// there is none, one message says where the game looked.
bool enter_data(const std::string& dir, const char* argv0) {
    std::string looked;
    if (dir.empty() ? enter_data_dir(executable_path(argv0).c_str(), &looked)
                    : is_data_dir(dir) && chdir(dir.c_str()) == 0)
        return true;
    const std::string message =
        dir.empty() ? missing_data_message(looked) : named_data_message(dir);
    platform_message_box(message.c_str(), "skyframe", false);
    return false;
}

// The player's own stages in place of the game's: the folder is taken before the game changes
// into its data folder, so a relative one means what it meant where the game was started.
bool use_stage_pack(const std::string& dir) {
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(dir, ec).lexically_normal().string();
    int count = 0;
    std::string ignored, error;
    if (ec || !check_stage_pack(folder, &count, &ignored, &error)) {
        platform_message_box(
            ("the stages cannot be played: " + (ec ? dir + ": " + ec.message() : error)).c_str(),
            "skyframe", false);
        return false;
    }
    if (!ignored.empty())
        std::fprintf(stderr,
                     "skyframe: %s is not played: the stages must follow from stage01.std "
                     "without a gap, at most %d of them\n",
                     ignored.c_str(), MAX_STAGES);
    set_stage_folder(folder);
    g_stage_count = count;
    return true;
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
    platform_bind_keys(preferences.keys);
    if (parse == GAME_PARSE_KEYS) {
        platform_print_controls(stdout);
        return SHELL_CLOSED;
    }
    // The player's own pad mappings live beside the settings.
    if (!settings.empty())
        platform_set_pad_mappings_file(
            std::filesystem::path(settings).replace_filename("gamecontrollerdb.txt"));

    if (!options.stages_dir.empty() && !use_stage_pack(options.stages_dir)) return SHELL_FAILED;
    if (!enter_data(options.data_dir, argv[0])) return SHELL_FAILED;
    platform_set_preferences(preferences);
    const int status = shell_run();
    if (status == SHELL_CLOSED && !settings.empty() &&
        !write_settings(settings, platform_preferences(), &error))
        std::fprintf(stderr, "skyframe: %s\n", error.c_str());
    return status;
}
