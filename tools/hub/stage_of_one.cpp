/*
 * Puts one stage's text where the game looks for its stage files. The text is parsed before
 * anything touches the disk, and the game is pointed at the folder only after the file is written,
 * so a failed open leaves the game's stage settings as they were.
 */
#include "stage_of_one.h"

#include "game/flow.h"
#include "game/stage_reader.h"
#include "platform/data_file.h"
#include "platform/file_replace.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The first stage of a pack, as the game names its stage files.
constexpr const char* FIRST_STAGE_FILE = "stage01.std";

} // namespace

std::string stage_folder_of(pid_t job) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/skyframe-hub-job-" + std::to_string(job);
}

bool open_stage_of_one(const std::string& text, StageOfOne* stage, std::string* error) {
    StageFile file{};
    if (!parse_stage(text.data(), text.size(), &file)) {
        *error = std::string("the game's stage reader refuses it: ") +
                 (file.rejection ? file.rejection : "out of memory");
        return false;
    }
    // The parse was only a check: the game reads the stage again from the file written below.
    free_stage_file(&file);
    stage->folder = stage_folder_of(getpid());
    std::error_code ec;
    fs::remove_all(stage->folder, ec); // left by a job of the same number that died
    if (mkdir(stage->folder.c_str(), 0700) != 0) {
        *error = "no folder for the stage: cannot make " + stage->folder;
        stage->folder.clear();
        return false;
    }
    if (!replace_file(stage->folder + "/" + FIRST_STAGE_FILE, text, 0600, error)) {
        close_stage_of_one(stage);
        return false;
    }
    set_stage_folder(stage->folder);
    g_stage_count = 1;
    return true;
}

void close_stage_of_one(StageOfOne* stage) {
    // An empty folder name marks a stage that was never opened, failed to open or is already
    // closed, so closing it again does nothing.
    if (stage->folder.empty()) return;
    std::error_code ec;
    fs::remove_all(stage->folder, ec);
    stage->folder.clear();
}
