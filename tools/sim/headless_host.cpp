#include "headless_host.h"

#include "key_script.h"
#include "platform/headless/headless.h"

namespace {

bool open_headless() {
    headless_reset();
    return sim_start_devices();
}

uint8_t scripted_keys(uint8_t scripted, bool) {
    return scripted;
}

void set_headless_input(uint32_t clock, uint8_t keys) {
    headless_set_tick_count(clock);
    headless_set_key(KEY_UP, keys & KEY_BIT_UP);
    headless_set_key(KEY_DOWN, keys & KEY_BIT_DOWN);
    headless_set_key(KEY_SPACE, keys & KEY_BIT_SPACE);
    headless_set_key(KEY_ESCAPE, keys & KEY_BIT_ESCAPE);
}

void take_headless_boxes(std::vector<SimBox>* boxes) {
    std::vector<HeadlessMessageBox>& shown = headless_message_boxes();
    if (shown.empty()) return;
    for (const HeadlessMessageBox& box : shown)
        boxes->push_back({box.caption, box.text});
    shown.clear();
}

void close_headless() {}

} // namespace

const SimHost g_headless_host = {
    open_headless, scripted_keys, set_headless_input, take_headless_boxes, close_headless,
    false,         false};
