#include "shell/first_steps.h"

#include "display/plate.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"

FirstSteps g_first_steps;

namespace {
// The lines' middles, this far apart at scale 1 (a plate and a little), and where the first
// goes: below the READY in the middle of the picture, or above it, below the notices.
constexpr int LINE_GAP = 53, LOWER_FIRST_Y = 300, UPPER_FIRST_Y = 74;
constexpr int FIRST_STAGE = 1;
const char* const PAD_TURN = "D-PAD";
const char* const PAD_FIRE = "A";

bool any_clear(const Records& records) {
    for (const StageSetRecords& set : records.sets)
        for (int s = 0; s < MAX_STAGES; ++s)
            if (set.stages[s].ticks || !set.slowed[s].empty()) return true;
    return false;
}

// The first of an action's keys, in the plates' capitals.
std::string first_key(std::string (*key_names)(int action), int action) {
    const std::string names = key_names(action);
    return plate_capitals(names.substr(0, names.find(',')));
}
} // namespace

void first_steps_start() {
    g_first_steps = {};
    g_first_steps.on = g_records.keeping && !any_clear(g_records.store.records);
}

void first_steps_tick(const TickInput& input) {
    FirstSteps& f = g_first_steps;
    if (!f.on) return;
    if (!g_records.last_clear.empty()) {
        f.on = false;
        return;
    }
    const RecordKeeper& k = g_records.keeper;
    const bool space = (input.keys & KEY_BIT_SPACE) != 0;
    if (k.stage == FIRST_STAGE && k.play_start) {
        if (input.keys & (KEY_BIT_UP | KEY_BIT_DOWN)) f.turned = true;
        if (space && !f.space_was) {
            // The kick's line comes with the first shot; the next shot has felt it.
            if (f.fired) f.kicked = true;
            f.fired = true;
        }
    }
    f.space_was = space;
}

int first_steps_lines(std::string lines[3], std::string (*key_names)(int action)) {
    const FirstSteps& f = g_first_steps;
    if (!f.on || !g_timer.stage_shown || g_records.keeper.stage != FIRST_STAGE) return 0;
    int n = 0;
    if (!f.turned)
        lines[n++] =
            (f.pad ? std::string(PAD_TURN)
                   : first_key(key_names, ACTION_UP) + " / " + first_key(key_names, ACTION_DOWN)) +
            " — TURN THE FRAME";
    if (!f.fired)
        lines[n++] =
            (f.pad ? std::string(PAD_FIRE) : first_key(key_names, ACTION_FIRE)) + " — FIRE";
    if (!f.kicked) lines[n++] = "EACH SHOT KICKS YOU THE OTHER WAY";
    return n;
}

void draw_first_steps(uint8_t* pixels, int32_t pitch, std::string (*key_names)(int action),
                      int scale, const PictureBox* balloon) {
    std::string lines[3];
    const int n = first_steps_lines(lines, key_names);
    if (!n) return;
    // A plate of twice the letters is 21 rows taller.
    const int gap = LINE_GAP + 21 * (scale - 1), half = gap / 2;
    int first = LOWER_FIRST_Y - 40 * (scale - 1);
    const int band_top = first - half, band_bottom = first + (n - 1) * gap + half;
    if (balloon && balloon->y < band_bottom && band_top < balloon->y + balloon->height)
        first = UPPER_FIRST_Y + 10 * (scale - 1);
    for (int i = 0; i < n; ++i)
        draw_plate(pixels, pitch, lines[i].c_str(), first + i * gap, scale);
}
