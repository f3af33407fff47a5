#include "input_window.h"

#include "game/snapshot.h"
#include "play.h"
#include "run/tick_clock.h"

#include <algorithm>

namespace {

// Whether the keys from tick `from` of play on (the game restored to just before it) keep the
// balloon alive up to tick `until` or to the goal; after the last of the keys it holds them.
bool lives_from(const std::vector<uint8_t>& snapshot, uint32_t clock, size_t from,
                const std::vector<uint8_t>& keys, size_t until) {
    snapshot_restore(snapshot.data());
    for (size_t t = from; t < until; ++t) {
        play_try_tick(clock + (uint32_t)(t + 1) * TICK_MS, keys[std::min(t, keys.size() - 1)]);
        const PlayResult result = play_result();
        if (result != PLAY_ON) return result == PLAY_GOAL;
    }
    return true;
}

} // namespace

uint32_t tightest_window(const std::vector<uint8_t>& start, uint32_t clock,
                         const std::vector<uint8_t>& keys) {
    std::vector<size_t> changes;
    for (size_t t = 1; t < keys.size(); ++t)
        if (keys[t] != keys[t - 1]) changes.push_back(t);
    if (changes.empty()) return 0;

    // The game just before the earliest tick each change may move to (never before the change
    // before it), from one pass of the run.
    std::vector<size_t> first(changes.size());
    std::vector<std::vector<uint8_t>> before(changes.size());
    snapshot_restore(start.data());
    size_t played = 0;
    for (size_t c = 0; c < changes.size(); ++c) {
        const size_t floor = c ? changes[c - 1] + 1 : 1;
        first[c] = changes[c] > floor + WINDOW_MOST_SHIFT ? changes[c] - WINDOW_MOST_SHIFT : floor;
        for (; played < first[c]; ++played)
            play_try_tick(clock + (uint32_t)(played + 1) * TICK_MS, keys[played]);
        before[c] = play_save();
    }

    uint32_t tightest = UINT32_MAX;
    std::vector<uint8_t> moved = keys;
    for (size_t c = 0; c < changes.size(); ++c) {
        const size_t at = changes[c];
        const size_t next = c + 1 < changes.size() ? changes[c + 1] : keys.size();
        const size_t until = at + WINDOW_MOST_SHIFT + WINDOW_REACTION_TICKS;
        uint32_t window = 1;
        // Sooner: the new keys from at - d on. Later: the old keys held to at + d - 1.
        for (int side = 0; side < 2; ++side)
            for (size_t d = 1; d <= WINDOW_MOST_SHIFT; ++d) {
                if (side == 0 ? at - first[c] < d : at + d >= next) break;
                const size_t from = side == 0 ? at - d : at, to = side == 0 ? at : at + d;
                std::fill(moved.begin() + (ptrdiff_t)from, moved.begin() + (ptrdiff_t)to,
                          side == 0 ? keys[at] : keys[at - 1]);
                const bool lives = lives_from(before[c], clock, first[c], moved, until);
                std::copy(keys.begin() + (ptrdiff_t)from, keys.begin() + (ptrdiff_t)to,
                          moved.begin() + (ptrdiff_t)from);
                if (!lives) break;
                ++window;
            }
        tightest = std::min(tightest, window);
    }
    return tightest;
}
