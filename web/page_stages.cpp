// The game page with stages the page hands it (index.html#stage=... from a link, or a pack of
// the player's own stages opened from files): they are written into a folder of their own,
// checked by the game's stage reader as a pack on the desktop is (--stages DIR), and played as
// a whole game with the game's pictures and sounds. A stage from a link is played from its
// intro and READY at once, the title left as the editor's Play leaves it.
#include "game/flow.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "game/title.h"
#include "game_page.h"
#include "page_bridge.h"
#include "platform/data_file.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "platform/whole_file.h"
#include "run/stage_pack.h"
#include "shell/shell.h"

#include <filesystem>
#include <string>

namespace {

constexpr char PACK_FOLDER[] = "/pack";

bool g_leave_title;
bool g_loaded_shown;

bool write_stages(int count, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(PACK_FOLDER, ec);
    for (int i = 0; i < count; ++i) {
        std::string name, text;
        if (!web_page_stage(i, &name, &text, MAX_STAGE_BYTES)) {
            const std::string problem = web_page_stages_problem();
            *error = problem.empty() ? "stage " + std::to_string(i + 1) + " is missing or too large"
                                     : problem;
            return false;
        }
        // Only the names a pack's folder holds.
        if (stage_file_number(name) < 0) {
            *error = name + " is not a stage's name (" + stage_file_name(1) + " to " +
                     stage_file_name(MAX_STAGES) + ")";
            return false;
        }
        const std::string path = std::string(PACK_FOLDER) + "/" + name;
        std::string why;
        if (!write_whole_file(path.c_str(), text, &why)) {
            *error = name + ": " + why;
            return false;
        }
    }
    return true;
}

// The stage as loaded, for the page's tests: the limit, the tiles and every enemy's record and
// scripts, as the stage's intro holds them (nothing moves before the countdown).
std::string loaded_stage(Task* root) {
    const GameRecord* game = root_game(root);
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    std::string json = "{\"limit\":" + std::to_string(game->time_limit) +
                       ",\"width\":" + std::to_string(map->width) +
                       ",\"height\":" + std::to_string(map->height) + ",\"tiles\":\"";
    for (int32_t i = 0; i < map->width * map->height; ++i)
        json += (char)('0' + (map->tiles[i] >= 0 && map->tiles[i] <= 9 ? map->tiles[i] : 9));
    json += "\",\"enemies\":[";
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        const EnemyRecord* e =
            game->enemies[i] ? record_of<EnemyRecord>(game->enemies[i]) : nullptr;
        if (i) json += ",";
        if (!e) {
            json += "null";
            continue;
        }
        json += "[" + std::to_string(e->sprite) + "," + std::to_string(e->x) + "," +
                std::to_string(e->y) + "," + std::to_string(e->w) + "," + std::to_string(e->h) +
                "," + std::to_string(e->harmful) + ",[";
        for (int32_t m = 0; m < e->move_count; ++m)
            json += (m ? ",[" : "[") + std::to_string(e->moves[m].kind) + "," +
                    std::to_string(e->moves[m].dx) + "," + std::to_string(e->moves[m].dy) + "," +
                    std::to_string(e->moves[m].frames) + "]";
        json += "],[";
        for (int32_t s = 0; s < e->shot_count; ++s)
            json += (s ? ",[" : "[") + std::to_string(e->shots[s].kind) + "," +
                    std::to_string(e->shots[s].vx) + "," + std::to_string(e->shots[s].vy) + "," +
                    std::to_string(e->shots[s].time) + "]";
        json += "]]";
    }
    return json + "]}";
}

void stages_frame() {
    play_frame();
    Task* root = &g_task_pool.slots[0];
    if (!g_tasks_started || root->status != TASK_ACTIVE) return;
    if (g_leave_title && root->update != title_setup && root->update != title_wait) {
        web_send_space(false);
        g_leave_title = false;
    }
    if (!g_loaded_shown && root->update == stage_intro) {
        web_show_loaded_stage(loaded_stage(root).c_str());
        g_loaded_shown = true;
    }
}

} // namespace

bool page_stages_start(int count, bool from_link) {
    std::string error;
    if (!write_stages(count, &error) || !use_stage_pack(PACK_FOLDER, &error)) {
        platform_set_reported_cause(error);
        platform_message_box(from_link ? "The stage in this link could not be read."
                                       : "These stages could not be played.",
                             "skyframe", true);
        return false;
    }
    // The pack's own records, by the hash of its stages; a link's stage races the link's ghost.
    play_keeping_records(true, 0, from_link ? 1 : 0);
    if (!shell_start()) return true; // a failed start has shown its plate
    g_leave_title = from_link;
    if (from_link) web_send_space(true);
    web_run_frames(stages_frame);
    return true;
}
