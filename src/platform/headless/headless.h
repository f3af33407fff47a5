// Controls of the headless backend: the caller sets the clock and the keys, queues events,
// and reads back the message boxes that would have been shown.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

struct HeadlessMessageBox {
    std::string text;
    std::string caption; // empty when has_caption is false
    bool has_caption;
    bool owned;
};

// Back to program start: clock 0, no key down, no events, no boxes, no window.
void headless_reset();
void headless_set_tick_count(uint32_t ms);
void headless_advance(uint32_t ms);
void headless_set_key(int virtual_key, bool down);
void headless_push_event(PlatformEventKind kind);
// Makes the next platform_window_create fail.
void headless_fail_window_create(bool fail);
bool headless_window_exists();
bool headless_cursor_shown();

std::vector<HeadlessMessageBox>& headless_message_boxes();
