#include "sim_options.h"

#include <cstring>

const char* const SIM_USAGE =
    "usage: skyframe-sim [--data DIR] [--input FILE] [--ticks N] [--start-stage N]\n"
    "                    [--clock-start MS] [--tick-ms MS] [--until EVENT]\n"
    "                    [--trace FILE] [--state FILE] [--frame FILE] [--frames DIR]\n"
    "                    [--frames-every N] [--map-png FILE] [--window] [--record FILE]\n"
    "                    [--step]\n"
    "EVENT: stage_clear, game_clear, miss, game_over or title\n";

namespace {

constexpr struct {
    const char* name;
    SimEvent event;
} EVENTS[] = {
    {"stage_clear", SIM_EVENT_STAGE_CLEAR},
    {"game_clear", SIM_EVENT_GAME_CLEAR},
    {"miss", SIM_EVENT_MISS},
    {"game_over", SIM_EVENT_GAME_OVER},
    {"title", SIM_EVENT_TITLE},
};

// Decimal digits only, from low to high inclusive.
bool parse_number(const char* text, uint64_t low, uint64_t high, uint64_t* value) {
    if (!*text) return false;
    uint64_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        uint64_t digit = (uint64_t)(*p - '0');
        if (n > (high - digit) / 10) return false;
        n = n * 10 + digit;
    }
    if (n < low) return false;
    *value = n;
    return true;
}

bool parse_event(const char* text, SimEvent* event) {
    for (const auto& e : EVENTS)
        if (std::strcmp(text, e.name) == 0) {
            *event = e.event;
            return true;
        }
    return false;
}

} // namespace

SimParse parse_sim_options(int argc, char** argv, SimOptions* options, std::string* error) {
    SimOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return SIM_PARSE_HELP;
        if (arg == "--window" || arg == "--step") {
            (arg == "--window" ? o.window : o.step) = true;
            continue;
        }
        std::string* text = arg == "--data"      ? &o.data_dir
                            : arg == "--input"   ? &o.input
                            : arg == "--trace"   ? &o.trace
                            : arg == "--state"   ? &o.state
                            : arg == "--frame"   ? &o.frame
                            : arg == "--frames"  ? &o.frames_dir
                            : arg == "--map-png" ? &o.map_png
                            : arg == "--record"  ? &o.record
                                                 : nullptr;
        const bool numeric = arg == "--ticks" || arg == "--start-stage" || arg == "--clock-start" ||
                             arg == "--tick-ms" || arg == "--frames-every";
        if (!text && !numeric && arg != "--until") {
            *error = "unknown option " + arg;
            return SIM_PARSE_ERROR;
        }
        // A value that looks like the next option means this one lost its value.
        if (i + 1 == argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            *error = arg + " needs a value";
            return SIM_PARSE_ERROR;
        }
        const char* value = argv[++i];
        uint64_t n = 0;
        if (text) {
            if (!*value) {
                *error = arg + " needs a value";
                return SIM_PARSE_ERROR;
            }
            *text = value;
        } else if (arg == "--until") {
            if (!parse_event(value, &o.until)) {
                *error = std::string("--until takes stage_clear, game_clear, miss, game_over or "
                                     "title, not ") +
                         value;
                return SIM_PARSE_ERROR;
            }
        } else if (arg == "--ticks") {
            if (!parse_number(value, 0, UINT64_MAX, &n)) {
                *error = std::string("--ticks takes a whole number, not ") + value;
                return SIM_PARSE_ERROR;
            }
            o.ticks_given = true;
            o.ticks = n;
        } else if (arg == "--start-stage") {
            if (!parse_number(value, 1, 15, &n)) {
                *error = std::string("--start-stage takes a stage from 1 to 15, not ") + value;
                return SIM_PARSE_ERROR;
            }
            o.start_stage = (int)n;
        } else if (arg == "--frames-every") {
            if (!parse_number(value, 1, UINT64_MAX, &n)) {
                *error = std::string("--frames-every takes a whole number from 1, not ") + value;
                return SIM_PARSE_ERROR;
            }
            o.frames_every = n;
        } else {
            if (!parse_number(value, 0, UINT32_MAX, &n)) {
                *error = arg + " takes milliseconds from 0 to 4294967295, not " + value;
                return SIM_PARSE_ERROR;
            }
            (arg == "--clock-start" ? o.clock_start : o.tick_ms) = (uint32_t)n;
        }
    }
    if (o.window && !o.record.empty() && !o.input.empty()) {
        *error = "--window with --record plays from the keyboard; leave out --input";
        return SIM_PARSE_ERROR;
    }
    if (o.step && (o.window || !o.input.empty())) {
        *error = "--step reads the keys from standard input; leave out --input and --window";
        return SIM_PARSE_ERROR;
    }
    *options = o;
    return SIM_PARSE_RUN;
}
