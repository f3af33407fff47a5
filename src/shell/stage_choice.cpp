#include "shell/stage_choice.h"

#include "records/records_session.h"
#include "run/stage_pack.h"

#include <cstdio>

namespace {
std::string g_records_dir, g_shipped_hash;
bool g_shown = false, g_choosable = false;
} // namespace

bool stage_choice_shown() {
    return g_shown;
}

void stage_choice_start(const std::string& records_dir, const std::string& shipped_hash,
                        bool choosable) {
    g_records_dir = records_dir;
    g_shipped_hash = shipped_hash;
    g_shown = true;
    g_choosable = choosable;
    g_records.store.set_name = played_set_name();
}

bool stage_choice_step() {
    ShippedSet set;
    if (!g_choosable || !played_shipped_set(&set)) return false;
    const ShippedSet other = set == SET_CLASSIC ? SET_EXPERT : SET_CLASSIC;
    std::string error;
    if (!use_shipped_set(other, &error)) {
        std::fprintf(stderr, "skyframe: the %s stages cannot be played: %s\n",
                     SHIPPED_SET_NAMES[other], error.c_str());
        use_shipped_set(set, &error);
        return false;
    }
    // The session starts again on the other set's records.
    stage_choice_restart(0);
    return true;
}

void stage_choice_restart(int start_stage) {
    // Whoever the kept runs were told to (a hub's queue) is told of its runs as well, and the
    // game's speed stays.
    const auto kept = g_records.kept;
    const int speed = g_records.keeper.speed;
    records_session_start(g_records_dir, g_shipped_hash, start_stage, true);
    g_records.kept = kept;
    g_records.keeper.speed = speed;
    g_records.store.set_name = played_set_name();
}
