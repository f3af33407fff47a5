#include "key_window.h"

#include "game/snapshot.h"
#include "play.h"
#include "run/tick_clock.h"

namespace {

// Whether the balloon lives when the change on index `at` comes `late` ticks late: the keys
// before it held, then the run's keys from `at` on, until WINDOW_WATCH ticks after the change or
// the goal. The game stands where the run stood before index `at`.
bool lives_late(uint32_t clock, const std::vector<uint8_t>& keys, size_t at, uint8_t before,
                uint32_t late) {
    uint32_t tick = (uint32_t)at; // ticks of play run so far
    for (uint32_t i = 0; i < late + WINDOW_WATCH; ++i) {
        const size_t from = at + (i < late ? 0 : i - late);
        const uint8_t k = i < late ? before : from < keys.size() ? keys[from] : keys.back();
        play_try_tick(clock + ++tick * TICK_MS, k);
        const PlayResult result = play_result();
        if (result != PLAY_ON) return result == PLAY_GOAL;
    }
    return true;
}

} // namespace

KeyWindow narrowest_window(uint32_t clock, uint8_t before_play, const std::vector<uint8_t>& keys) {
    KeyWindow narrowest;
    narrowest.ticks = WINDOW_MOST_LATE + 1;
    uint8_t before = before_play;
    for (size_t at = 0; at < keys.size(); ++at) {
        if (keys[at] != before) {
            const std::vector<uint8_t> here = play_save();
            const PlayerRecord* p = record_of<PlayerRecord>(play_game()->player_task);
            const float x = p->x, y = p->y;
            uint32_t ticks = 1;
            while (ticks <= WINDOW_MOST_LATE && lives_late(clock, keys, at, before, ticks)) {
                snapshot_restore(here.data());
                ++ticks;
            }
            snapshot_restore(here.data());
            if (ticks < narrowest.ticks) narrowest = {ticks, (uint32_t)at + 1, x, y};
        }
        play_try_tick(clock + (uint32_t)(at + 1) * TICK_MS, keys[at]);
        if (play_result() != PLAY_ON) break;
        before = keys[at];
    }
    return narrowest;
}
