/*
 * Turns the argument list into a SimOptions, working from left to right. Plain flags are set on
 * the spot; any other known option takes the next argument, which is stored through the pointer
 * text_field gives or converted by parse_value. Combinations are judged after the last argument,
 * so the order of options does not matter to them. The result gathers in a local copy that reaches
 * the caller once everything has passed, so help, version or an error leaves the caller's options
 * untouched.
 */
#include "sim_options.h"

#include "platform/platform.h"

#include <cstring>

const char* const SIM_USAGE =
    "usage: skyframe-sim [--data DIR] [--stages DIR] [--input FILE] [--ticks N]\n"
    "                    [--start-stage N] [--clock-start MS] [--tick-ms MS] [--until EVENT]\n"
    "                    [--trace FILE] [--state FILE] [--frame FILE] [--frames DIR]\n"
    "                    [--frames-every N] [--map-png FILE] [--window] [--record FILE]\n"
    "                    [--step] [--records DIR] [--timer] [--render HOW] [--ghost MODE]\n"
    "                    [--ghost-trace FILE] [--show-keys] [--set-line]\n"
    "       skyframe-sim --help | --version\n"
    "EVENT: stage_clear, game_clear, miss, game_over or title; MODE: best, solver or off\n"
    "HOW (with --window): auto, gpu or cpu, who scales the picture, as the game's --render\n";

namespace {

// SIM_EVENT_NONE has no row, so it cannot be asked for by name. A new event also needs its case in
// state_of, which gives the root state the run waits for.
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
        // Tested before multiplying, so n never passes high and cannot wrap. With high 15, "16"
        // reaches digit 6 with n at 1, and (15 - 6) / 10 is 0, so it is refused; "15" gives (15 -
        // 5) / 10 = 1 and passes. high must be at least 9, or high - digit could wrap.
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

// The option's text field, or null for an option that is not one.
std::string* text_field(const std::string& arg, SimOptions* o) {
    return arg == "--data"          ? &o->data_dir
           : arg == "--stages"      ? &o->stages_dir
           : arg == "--input"       ? &o->input
           : arg == "--trace"       ? &o->trace
           : arg == "--state"       ? &o->state
           : arg == "--frame"       ? &o->frame
           : arg == "--frames"      ? &o->frames_dir
           : arg == "--map-png"     ? &o->map_png
           : arg == "--record"      ? &o->record
           : arg == "--records"     ? &o->records_dir
           : arg == "--ghost-trace" ? &o->ghost_trace
                                    : nullptr;
}

// --ghost takes a word, yet is listed so that the parser fetches a value for it; --until and
// --render are tested beside the call instead.
bool takes_number(const std::string& arg) {
    return arg == "--ticks" || arg == "--start-stage" || arg == "--clock-start" ||
           arg == "--tick-ms" || arg == "--frames-every" || arg == "--ghost";
}

// The value of --render, --until or of a numeric option; false with *error when it is not one.
bool parse_value(const std::string& arg, const char* value, SimOptions* o, std::string* error) {
    uint64_t n = 0;
    PlatformRender render;
    if (arg == "--render") {
        if (parse_render(value, &render)) {
            o->render = render;
            return true;
        }
        *error = std::string("--render takes auto, gpu or cpu, not ") + value;
    } else if (arg == "--until") {
        if (parse_event(value, &o->until)) return true;
        *error =
            std::string("--until takes stage_clear, game_clear, miss, game_over or title, not ") +
            value;
    } else if (arg == "--ghost") {
        if (parse_ghost_mode(value, &o->ghost)) return true;
        *error = std::string("--ghost takes best, solver or off, not ") + value;
    } else if (arg == "--ticks") {
        if (parse_number(value, 0, UINT64_MAX, &n)) {
            // Tells --ticks 0, a run of no ticks, from no --ticks at all, where tick_limit picks
            // the length.
            o->ticks_given = true;
            o->ticks = n;
            return true;
        }
        *error = std::string("--ticks takes a whole number, not ") + value;
    } else if (arg == "--start-stage") {
        if (parse_number(value, 1, 15, &n)) {
            o->start_stage = (int)n;
            return true;
        }
        *error = std::string("--start-stage takes a stage from 1 to 15, not ") + value;
    } else if (arg == "--frames-every") {
        // Zero is refused because report_tick takes the tick modulo this value.
        if (parse_number(value, 1, UINT64_MAX, &n)) {
            o->frames_every = n;
            return true;
        }
        *error = std::string("--frames-every takes a whole number from 1, not ") + value;
    } else {
        // Just --clock-start and --tick-ms get this far; another name added to takes_number
        // without its own branch above would be stored in tick_ms.
        if (parse_number(value, 0, UINT32_MAX, &n)) {
            (arg == "--clock-start" ? o->clock_start : o->tick_ms) = (uint32_t)n;
            return true;
        }
        *error = arg + " takes milliseconds from 0 to 4294967295, not " + value;
    }
    return false;
}

// The options that do not go together.
bool options_agree(const SimOptions& o, std::string* error) {
    if (o.window && !o.record.empty() && !o.input.empty()) {
        *error = "--window with --record plays from the keyboard; leave out --input";
        return false;
    }
    if (o.render >= 0 && !o.window) {
        *error = "--render goes with --window";
        return false;
    }
    // With --step the keys come from read_step, a line a tick, so a key script would be a second
    // source for the same ticks.
    if (o.step && (o.window || !o.input.empty())) {
        *error = "--step reads the keys from standard input; leave out --input and --window";
        return false;
    }
    return true;
}

} // namespace

SimParse parse_sim_options(int argc, char** argv, SimOptions* options, std::string* error) {
    SimOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Ends the parse at once: later arguments are not looked at, while a mistake before it has
        // already been reported.
        if (arg == "--help" || arg == "-h") return SIM_PARSE_HELP;
        if (arg == "--version") return SIM_PARSE_VERSION;
        // The chain's last arm takes whatever is left, so a flag added to this test needs its own
        // arm or it would switch on set_line.
        if (arg == "--window" || arg == "--step" || arg == "--timer" || arg == "--show-keys" ||
            arg == "--set-line") {
            (arg == "--window"      ? o.window
             : arg == "--step"      ? o.step
             : arg == "--timer"     ? o.timer
             : arg == "--show-keys" ? o.show_keys
                                    : o.set_line) = true;
            continue;
        }
        std::string* text = text_field(arg, &o);
        if (!text && !takes_number(arg) && arg != "--until" && arg != "--render") {
            *error = "unknown option " + arg;
            return SIM_PARSE_ERROR;
        }
        // A value that looks like the next option means this one lost its value.
        if (i + 1 == argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            *error = arg + " needs a value";
            return SIM_PARSE_ERROR;
        }
        // A lone "-" gets past the check above, so --input can name standard input.
        const char* value = argv[++i];
        // An empty text field stands for an option not given, so an empty value let through would
        // be silently ignored.
        if (text && !*value) {
            *error = arg + " needs a value";
            return SIM_PARSE_ERROR;
        }
        if (text)
            *text = value;
        else if (!parse_value(arg, value, &o, error))
            return SIM_PARSE_ERROR;
    }
    if (!options_agree(o, error)) return SIM_PARSE_ERROR;
    *options = o;
    return SIM_PARSE_RUN;
}
