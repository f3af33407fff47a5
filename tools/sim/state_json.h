// The state object: one line of JSON with what the game holds after a tick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SoundEvent;

// A message box shown during the tick.
struct SimBox {
    std::string caption;
    std::string text;
};

// What happened during the tick besides the game's own state.
struct TickReport {
    uint64_t tick;
    uint32_t clock;
    const SoundEvent* sounds;
    int sound_count;
    const std::vector<SimBox>* boxes;
};

// Appends the state object (no line break) for the game as it stands now.
void append_state_json(std::string* out, const TickReport& report);

// JSON pieces, also used for other reports: a float with 9 significant digits (null when
// it is no finite number) and a quoted, escaped string.
void append_float(std::string* out, float value);
void append_string(std::string* out, std::string_view text);
