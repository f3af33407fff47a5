#include "shell/title_menu.h"

#include "display/plate.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "media/screen_size.h"
#include "records/records_session.h"
#include "run/stage_pack.h"
#include "shell/play_modes.h"
#include "shell/stage_choice.h"

#include <cstdio>

namespace {

bool g_offered = false;
int g_chosen = 0;         // the entry the bar is on
int g_practice_stage = 1; // the stage PRACTICE plays
bool g_records_open = false;
bool g_swallowing = false; // a Space the menu took is still held
uint8_t g_last_keys = 0;

// The menu's middle row: its lines sit where the set line did, below the title's picture.
constexpr int MENU_BOTTOM = 474;

const StageSetRecords* played_records() {
    return find_records_set(g_records.store.records, g_records.store.hash);
}

bool reached(int stage) {
    const StageSetRecords* set = played_records();
    return stage == 1 || (set && (set->reached & (1u << (stage - 1))));
}

// " GOLD" after a time that holds one.
std::string medal_suffix(int stage, uint32_t ticks) {
    const Medal medal = medal_of(g_records.store.medals.stages[stage - 1], ticks);
    return medal ? std::string(" ") + medal_name(medal) : "";
}

// The run the records keep and the game plays: whole games, or practice of a stage.
void play_from(int start_stage) {
    if (g_records.keeper.start_stage != start_stage) stage_choice_restart(start_stage);
    play_mode_play(start_stage);
}

std::string play_line() {
    return "PLAY";
}
std::string practice_line() {
    const StageSetRecords* set = played_records();
    const uint32_t best = set ? set->stages[g_practice_stage - 1].ticks : 0;
    char stage[8];
    std::snprintf(stage, sizeof stage, "%02d", g_practice_stage);
    return "PRACTICE: STAGE " + std::string(stage) +
           (best ? "  " + stage_time_text(best) + medal_suffix(g_practice_stage, best)
                 : "  NOT CLEARED");
}
std::string records_line() {
    return "RECORDS";
}
std::string set_line() {
    return played_set_line();
}

// Space on an entry; true when the game is to see it (the game starts).
bool choose_play() {
    play_from(0);
    return true;
}
bool choose_practice() {
    play_from(g_practice_stage);
    return true;
}
bool choose_records() {
    g_records_open = true;
    return false;
}

void step_practice(int direction) {
    for (int n = 0; n < g_stage_count; ++n) {
        g_practice_stage = (g_practice_stage - 1 + direction + g_stage_count) % g_stage_count + 1;
        if (reached(g_practice_stage)) return;
    }
}
void step_set(int) {
    if (!stage_choice_step()) return;
    play_mode_play(0);
    g_practice_stage = 1;
}

// Space on the set of stages turns to the next, as Right does.
bool choose_set() {
    step_set(1);
    return false;
}

bool more_than_one_set() {
    ShippedSet set;
    return played_shipped_set(&set);
}

struct MenuEntry {
    std::string (*line)();
    bool (*choose)();            // Space on it: true lets the game see the Space
    void (*step)(int direction); // Left/Right on it; null: the set of stages, as off the menu
    bool (*present)();           // null: always there
};

const MenuEntry ENTRIES[] = {
    {play_line, choose_play, nullptr, nullptr},
    {practice_line, choose_practice, step_practice, nullptr},
    {records_line, choose_records, nullptr, nullptr},
    {set_line, choose_set, step_set, more_than_one_set},
};
constexpr int ENTRY_COUNT = (int)(sizeof ENTRIES / sizeof ENTRIES[0]);

bool present(int entry) {
    return !ENTRIES[entry].present || ENTRIES[entry].present();
}

void move(int direction) {
    for (int n = 0; n < ENTRY_COUNT; ++n) {
        g_chosen = (g_chosen + direction + ENTRY_COUNT) % ENTRY_COUNT;
        if (present(g_chosen)) return;
    }
}

// The records page: each stage's best and medal, the sum of best and the game.
std::vector<std::string> records_lines() {
    const StageSetRecords none{};
    const StageSetRecords* set = played_records();
    if (!set) set = &none;
    std::vector<std::string> lines = {set_line()};
    char line[64];
    for (int stage = 1; stage <= g_stage_count; ++stage) {
        const uint32_t best = set->stages[stage - 1].ticks;
        std::snprintf(line, sizeof line, "STAGE %02d  %6s%s", stage,
                      best             ? stage_time_text(best).c_str()
                      : reached(stage) ? "NOT CLEARED"
                                       : "NOT REACHED",
                      best ? medal_suffix(stage, best).c_str() : "");
        lines.push_back(line);
    }
    const uint32_t sum = sum_of_best(*set, g_stage_count);
    lines.push_back("SUM OF BEST " + (sum ? game_time_text(sum) : std::string("-")));
    lines.push_back("GAME        " +
                    (set->game.ticks ? game_time_text(set->game.ticks) : std::string("NOT WON")));
    return lines;
}

} // namespace

void title_menu_start(bool offered) {
    g_offered = offered;
    g_chosen = 0;
    g_practice_stage = 1;
    g_records_open = g_swallowing = false;
    g_last_keys = 0;
}

bool title_menu_shown() {
    return g_offered && root_update() == title_wait;
}

void title_menu_input(TickInput* input) {
    const uint8_t keys = input->keys;
    const uint8_t pressed = (uint8_t)(keys & ~g_last_keys);
    g_last_keys = keys;
    if (!title_menu_shown()) {
        g_swallowing = false;
        return;
    }
    if (!(keys & KEY_BIT_SPACE)) g_swallowing = false;
    if (g_records_open) {
        if (pressed & KEY_BIT_SPACE) {
            g_records_open = false;
            g_swallowing = true;
        }
        input->keys = 0;
        return;
    }
    if (pressed & KEY_BIT_UP) move(-1);
    if (pressed & KEY_BIT_DOWN) move(1);
    // On PLAY, the first entry, Space reaches the game as it always did.
    bool let_through = g_chosen == 0 && !g_swallowing;
    if (pressed & KEY_BIT_SPACE) {
        let_through = ENTRIES[g_chosen].choose();
        g_swallowing = !let_through;
    }
    if (!let_through) input->keys &= (uint8_t)~KEY_BIT_SPACE;
}

void title_menu_step(int direction) {
    if (g_records_open) return;
    if (ENTRIES[g_chosen].step)
        ENTRIES[g_chosen].step(direction);
    else
        step_set(direction);
}

bool title_menu_back() {
    if (!g_records_open || !title_menu_shown()) return false;
    g_records_open = false;
    return true;
}

std::vector<std::string> title_menu_lines(int* chosen) {
    if (g_records_open) {
        *chosen = -1;
        return records_lines();
    }
    std::vector<std::string> lines;
    for (int entry = 0; entry < ENTRY_COUNT; ++entry) {
        if (!present(entry)) continue;
        if (entry == g_chosen) *chosen = (int)lines.size();
        lines.push_back(plate_capitals(ENTRIES[entry].line()));
    }
    return lines;
}

void draw_title_menu(uint8_t* pixels, int32_t pitch) {
    if (!title_menu_shown()) return;
    int chosen = -1;
    const std::vector<std::string> lines = title_menu_lines(&chosen);
    // The records page in the middle of the picture; the menu below the title's picture.
    const int centre = g_records_open ? SCREEN_HEIGHT / 2
                                      : MENU_BOTTOM - plate_lines_height((int)lines.size()) / 2;
    draw_plate_lines(pixels, pitch, lines, chosen, centre, !g_records_open);
}
