#include "records/retry.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/snapshot.h"
#include "records/ghost.h"
#include "records/record_keeper.h"
#include "records/records_session.h"

#include <cstdint>
#include <vector>

namespace {

struct RetryPoint {
    bool held = false; // a snapshot of the attempt in play; good only within that attempt
    std::vector<uint8_t> snapshot;
    RecordKeeper keeper;
    uint32_t first_clock = 0; // the game's clock on the first tick of play
    uint32_t last_clock = 0;  // and on the last tick
    uint32_t setback = 0;     // taken off the machine's clock by the retries so far
};
RetryPoint g_retry;

} // namespace

void retry_reset() {
    g_retry = RetryPoint{};
}

uint32_t retry_clock(uint32_t clock) {
    return clock - g_retry.setback;
}

void retry_follow(const TickInput& input, TaskFn before, TaskFn after) {
    RetryPoint& r = g_retry;
    r.last_clock = input.clock_ms;
    // The snapshot holds pointers to the attempt's heap blocks, which end with its play.
    if (after != play_watch) r.held = false;
    if (g_records.keeper.start_stage == 0 || after != play_watch || before == play_watch) return;
    r.snapshot.resize(snapshot_max_bytes());
    r.snapshot.resize(snapshot_save(r.snapshot.data()));
    r.keeper = g_records.keeper;
    r.first_clock = input.clock_ms;
    r.held = true;
}

bool retry_attempt() {
    RetryPoint& r = g_retry;
    if (!r.held || root_update() != play_watch) return false;
    snapshot_restore(r.snapshot.data());
    g_records.keeper = r.keeper;
    // The next tick comes a tick after the first tick of play, as it did then.
    r.setback += r.last_clock - r.first_clock;
    r.last_clock = r.first_clock;
    g_ghost.index = 0;
    return true;
}
