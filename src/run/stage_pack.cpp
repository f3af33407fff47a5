/*
 * Checks folders of stage files and switches the game between the shipped sets and a player's
 * pack. The set in play is the stage folder, g_stage_count, g_shipped and g_yours together, and a
 * non-empty g_yours outranks g_shipped wherever the set is named. use_stage_pack changes them only
 * after the whole check has passed. use_shipped_set goes back to classic first and loads the
 * expert set through use_stage_pack.
 */
#include "run/stage_pack.h"

#include "display/plate.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/stage.h"
#include "game/stage_reader.h"
#include "platform/data_file.h"
#include "platform/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string stage_name(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "stage%02d.std", n);
    return name;
}

// A file named stageNN.std with NN from 01 to 99.
int stage_number(const std::string& name) {
    // The length is tested first, so the fixed positions below exist: 5 letters, 2 digits, 4 for
    // the ending. 0 means no match, and stage00.std gives 0 as well.
    if (name.size() != 11 || name.rfind("stage", 0) != 0 || name.substr(7) != ".std") return 0;
    const char a = name[5], b = name[6];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

bool check_stage_pack(const std::string& folder, int* count, std::string* ignored,
                      std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        *error = folder + " is not a folder";
        return false;
    }
    int n = 0;
    // Stops at the first missing number: with 01, 02 and 04 in the folder n is 2, and stage04.std
    // is reported as ignored below.
    while (n < MAX_STAGES && fs::is_regular_file(fs::path(folder) / stage_name(n + 1), ec))
        ++n;
    if (n == 0) {
        *error = "no stage01.std in " + folder;
        return false;
    }
    for (int stage = 1; stage <= n; ++stage) {
        const fs::path path = fs::path(folder) / stage_name(stage);
        std::string text, why;
        if (read_whole_file(path.c_str(), &text, &why, STAGE_FILE_MAX_BYTES) != WHOLE_FILE_OK) {
            *error = path.string() + ": " + why;
            return false;
        }
        StageFile file{};
        if (!parse_stage(text.data(), text.size(), &file)) {
            *error = path.string() + ": " + (file.rejection ? file.rejection : "refused");
            return false;
        }
        // The parse only served as a check, so its result is released before the next stage.
        free_stage_file(&file);
    }
    ignored->clear();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const int number = stage_number(entry.path().filename().string());
        // A folder is listed in no fixed order, so the smallest name is kept to give the same
        // answer each time. Two-digit numbers make text order the number order.
        if (number > n && (ignored->empty() || entry.path().filename().string() < *ignored))
            *ignored = entry.path().filename().string();
    }
    *count = n;
    return true;
}

// Indexed by ShippedSet, so the order must follow the enum's.
const char* const SHIPPED_SET_NAMES[SHIPPED_SETS] = {"classic", "expert"};

namespace {
// The set in play: a shipped one, or (g_yours not empty) the player's own pack of that name.
ShippedSet g_shipped = SET_CLASSIC;
std::string g_yours;
// The longest folder name the set line shows whole: the line stays well inside the picture.
constexpr size_t SHOWN_NAME = 16;
} // namespace

std::string played_set_name() {
    return g_yours.empty() ? SHIPPED_SET_NAMES[g_shipped] : "yours (" + g_yours + ")";
}

// *set is written even when this returns false; it then holds the last shipped set chosen, not the
// pack in play.
bool played_shipped_set(ShippedSet* set) {
    *set = g_shipped;
    return g_yours.empty();
}

std::string played_set_line() {
    return plate_capitals("stages: " + (g_yours.empty()
                                            ? std::string(SHIPPED_SET_NAMES[g_shipped])
                                            : "yours (" + g_yours.substr(0, SHOWN_NAME) + ")"));
}

bool parse_shipped_set(const std::string& text, ShippedSet* set) {
    for (int s = 0; s < SHIPPED_SETS; ++s)
        if (text == SHIPPED_SET_NAMES[s]) {
            *set = (ShippedSet)s;
            return true;
        }
    return false;
}

// Classic is put in place before anything can fail, so a refused expert pack leaves the game with
// a whole set.
bool use_shipped_set(ShippedSet set, std::string* error) {
    set_stage_folder("");
    g_stage_count = MAX_STAGES;
    g_shipped = SET_CLASSIC;
    g_yours.clear();
    if (set == SET_CLASSIC) return true;
    if (!use_stage_pack(EXPERT_PACK_FOLDER, error)) return false;
    // use_stage_pack has just stored the folder's name as a player's pack; without clearing it the
    // expert set would be shown as "yours".
    g_yours.clear();
    g_shipped = SET_EXPERT;
    return true;
}

void draw_set_line(uint8_t* pixels, int32_t pitch) {
    if (root_update() == title_wait)
        draw_plate(pixels, pitch, played_set_line().c_str(), SET_LINE_CENTRE_Y);
}

bool use_stage_pack(const std::string& dir, std::string* error) {
    std::error_code ec;
    // Made absolute before it is kept, so a later change of the current folder does not move the
    // pack.
    const std::string folder = fs::absolute(dir, ec).lexically_normal().string();
    if (ec) {
        *error = dir + ": " + ec.message();
        return false;
    }
    int count = 0;
    std::string ignored;
    if (!check_stage_pack(folder, &count, &ignored, error)) return false;
    if (!ignored.empty())
        std::fprintf(stderr,
                     "skyframe: %s is not played: the stages must follow from stage01.std "
                     "without a gap, at most %d of them\n",
                     ignored.c_str(), MAX_STAGES);
    // From here on nothing fails, so every error return above leaves the previous set in play.
    set_stage_folder(folder);
    g_stage_count = count;
    const fs::path named(folder);
    // A path ending in a slash has an empty filename, so "/packs/mine/" takes its name from the
    // parent path, "mine".
    g_yours = (named.filename().empty() ? named.parent_path() : named).filename().string();
    return true;
}
