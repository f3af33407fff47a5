/*
 * Fills the simulator's host table for headless runs: the backend is reset before the devices
 * start, and scripted keys pass through unchanged.
 */
#include "headless_host.h"

#include "platform/headless/headless.h"

namespace {

bool open_headless() {
    headless_reset();
    return sim_start_devices();
}

uint8_t scripted_keys(uint8_t scripted, bool) {
    return scripted;
}

void close_headless() {}

} // namespace

const SimHost g_headless_host = {open_headless,  scripted_keys, nullptr,
                                 close_headless, false,         false};
