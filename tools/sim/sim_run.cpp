#include "sim_run.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "map_picture.h"
#include "platform/echoed_text.h"
#include "platform/file_replace.h"
#include "records/ghost.h"
#include "records/race_overlay.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "run/data_dir.h"
#include "run/key_script.h"
#include "run/scripted_tick.h"
#include "run/stage_pack.h"
#include "sound/sound.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void complain(const std::string& message) {
    std::fprintf(stderr, "skyframe-sim: %s\n", message.c_str());
}

bool load_script(const std::string& path, KeyScript* script) {
    std::string text, error;
    if (read_key_file(path, &text, &error) != KEY_FILE_OK) {
        complain(error);
        return false;
    }
    if (!parse_key_script(text, script, &error)) {
        complain((path == "-" ? std::string("standard input") : path) + ": " + error);
        return false;
    }
    return true;
}

// Output paths are taken before the run changes into the data folder.
void make_absolute(std::string* path) {
    if (path->empty()) return;
    std::error_code ec;
    fs::path absolute = fs::absolute(*path, ec);
    if (!ec) *path = absolute.string();
}

FILE* open_output(const std::string& path) {
    if (path.empty()) return nullptr;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) complain("cannot write " + path + ": " + std::strerror(errno));
    return file;
}

// The data folder holds the game's three folders; one that lacks any is no data folder, and the
// line names it in full.
bool enter_data(const std::string& dir, const char* program) {
    const DataDirEntry entry = enter_game_data(dir, program);
    if (entry.entered) return true;
    std::error_code ec;
    if (entry.lacking)
        complain("no " + std::string(entry.lacking) + " folder in the data folder " +
                 printable(fs::weakly_canonical(dir, ec).string()));
    else
        complain(entry.message);
    return false;
}

// A pack of stages in place of the game's, taken before the run changes into the data folder;
// a start stage past its last is refused, as the game refuses it.
bool play_pack(const SimOptions& o) {
    if (o.stages_dir.empty()) return true;
    std::string error;
    if (!use_stage_pack(o.stages_dir, &error)) {
        complain("the stages cannot be played: " + error);
        return false;
    }
    if (o.start_stage > g_stage_count) {
        complain("there are " + std::to_string(g_stage_count) + " stages in " + o.stages_dir +
                 ", no stage " + std::to_string(o.start_stage));
        return false;
    }
    return true;
}

// What the game draws over its frames that the options ask for: the ghost, the keys and the
// timer, and the line naming the set of stages below the title's picture.
bool g_set_line = false;
void draw_sim_overlay(uint8_t* pixels, int32_t pitch) {
    draw_race_overlay(pixels, pitch);
    if (g_set_line) draw_set_line(pixels, pitch);
}

TaskFn state_of(SimEvent event) {
    switch (event) {
    case SIM_EVENT_STAGE_CLEAR:
        return stage_clear_wait;
    case SIM_EVENT_GAME_CLEAR:
        return game_clear_wait;
    case SIM_EVENT_MISS:
        return miss_wait;
    case SIM_EVENT_GAME_OVER:
        return game_over_wait;
    case SIM_EVENT_TITLE:
        return title_setup;
    case SIM_EVENT_NONE:
        break;
    }
    return nullptr;
}

bool is_loading(TaskFn update) {
    return update == stage_load || update == stage_read;
}

std::string replay_note(const SimOptions& o) {
    std::string note = "skyframe-sim key script; replay with --clock-start " +
                       std::to_string(o.clock_start) + " --tick-ms " + std::to_string(o.tick_ms);
    if (o.start_stage) note += " --start-stage " + std::to_string(o.start_stage);
    return note;
}

// Everything a run writes, opened before the first tick so that a bad path fails at once. The
// trace grows as the run goes (and is read so); the state and the recorded keys are written
// whole at the end, each into a fresh file that then takes the old one's place.
struct Outputs {
    FILE* trace = nullptr;
    FILE* ghost_trace = nullptr;
    FileReplacement state, record;
    bool failed = false;
};

bool begin_output(const std::string& path, FileReplacement* replacement) {
    std::string error;
    if (path.empty() || begin_replacement(path, 0644, replacement, &error)) return true;
    complain(error);
    return false;
}

void close_outputs(Outputs* out) {
    if (out->trace) std::fclose(out->trace);
    if (out->ghost_trace) std::fclose(out->ghost_trace);
    for (FileReplacement* replacement : {&out->state, &out->record})
        if (replacement->fd >= 0) abandon_replacement(replacement);
}

bool open_outputs(const SimOptions& o, Outputs* out) {
    out->trace = open_output(o.trace);
    out->ghost_trace = open_output(o.ghost_trace);
    if ((!o.trace.empty() && !out->trace) || (!o.ghost_trace.empty() && !out->ghost_trace) ||
        !begin_output(o.state, &out->state) || !begin_output(o.record, &out->record)) {
        close_outputs(out);
        return false;
    }
    if (!o.frames_dir.empty()) {
        std::error_code ec;
        fs::create_directories(o.frames_dir, ec);
        if (!fs::is_directory(o.frames_dir, ec)) {
            complain("cannot make the folder " + o.frames_dir);
            close_outputs(out);
            return false;
        }
    }
    return true;
}

void close_trace(FILE* file, const std::string& path, Outputs* out) {
    if (!file) return;
    if (std::ferror(file) | std::fclose(file)) {
        complain("cannot write " + path);
        out->failed = true;
    }
}

void put_in_place(FileReplacement* replacement, const std::string& text, Outputs* out) {
    std::string error;
    if (write_to_replacement(replacement, text, &error) && finish_replacement(replacement, &error))
        return;
    complain(error);
    out->failed = true;
}

void write_line(FILE* file, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
}

// A key line is a few letters; a longer one is kept only as far as to tell that it is too long.
constexpr size_t STEP_LINE_MAX = 256;

// --step: the next tick's keys from a line of standard input. False at the end of the input,
// or on a malformed line (after saying so, with *bad set).
bool read_step(uint64_t line_number, uint8_t* keys, bool* bad) {
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        if (line.size() <= STEP_LINE_MAX) line.push_back((char)c);
    if (c == EOF && line.empty()) return false;
    std::string error = "line too long";
    if (line.size() <= STEP_LINE_MAX && parse_step_keys(line, keys, &error)) return true;
    complain("standard input: line " + std::to_string(line_number) + ": " + error);
    *bad = true;
    return false;
}

// The message boxes shown since the last tick's report, whichever backend showed them.
std::vector<SimBox> g_shown_boxes;

void note_box(const char* text, const char* caption) {
    g_shown_boxes.push_back({caption ? caption : "", text});
}

void write_png(const std::string& path, Outputs* out) {
    std::string error;
    if (save_back_buffer_png(path.c_str(), &error)) return;
    complain(error);
    out->failed = true;
}

// The ghost on the tick's picture: {"tick":N} when none is drawn, else where its box is on the
// map and on the screen, its aim and whether it waits at its goal.
std::string ghost_line(uint64_t tick) {
    std::string line = "{\"tick\":" + std::to_string(tick);
    GhostPlace at;
    if (ghost_place(&at)) {
        line += ",\"x\":";
        append_float(&line, at.point.x);
        line += ",\"y\":";
        append_float(&line, at.point.y);
        line += ",\"aim\":";
        append_float(&line, at.point.aim);
        line += ",\"screen_x\":" + std::to_string(at.sx) + ",\"screen_y\":" + std::to_string(at.sy);
        line += std::string(",\"at_goal\":") + (at.at_goal ? "true" : "false");
    }
    return line + "}";
}

// One run as it goes: its options (output paths made absolute), its files and where it stands.
struct Run {
    SimOptions o;
    const SimHost* host;
    bool keyboard_plays;
    KeyScript script;
    KeyCursor cursor;
    KeyScript played; // every tick's keys, for --record
    Outputs out;
    TaskFn until;
    uint64_t limit;
    std::vector<SimBox> boxes; // shown during the last tick
    std::string line;
    ScriptedClock clock;
    uint64_t tick;
    bool reached, closed, map_drawn;
};

// The ticks a run lasts at most: --ticks, else an hour when it waits for an event, else as long
// as the keyboard plays or standard input gives keys, else the key script's length.
uint64_t tick_limit(const Run& r) {
    if (r.o.ticks_given) return r.o.ticks;
    if (r.o.until != SIM_EVENT_NONE) return SIM_UNTIL_LIMIT;
    if (r.keyboard_plays || r.o.step) return UINT64_MAX;
    return r.script.total_ticks;
}

// Reads the key script, opens the outputs, enters the data folder and opens the host; false
// (after saying why, with everything opened closed again) when one of them fails.
bool start_run(Run* r, const char* program) {
    SimOptions& o = r->o;
    if (!o.input.empty() && !load_script(o.input, &r->script)) return false;
    for (std::string* path : {&o.trace, &o.state, &o.frame, &o.frames_dir, &o.map_png, &o.record,
                              &o.records_dir, &o.ghost_trace})
        make_absolute(path);
    const std::string shipped = shipped_stage_hash(executable_path(program).c_str());
    g_shown_boxes.clear();
    platform_watch_message_boxes(note_box);
    if (!open_outputs(o, &r->out)) {
        platform_watch_message_boxes(nullptr);
        return false;
    }
    if (o.render >= 0) {
        PlatformPreferences preferences = platform_preferences();
        preferences.render = (PlatformRender)o.render;
        platform_set_preferences(preferences);
    }
    // The records and the timer follow the run as they do in the game. Records asked for that
    // cannot be kept (a file where their folder should be) fail the run at once.
    const bool records = !o.records_dir.empty() || o.timer || o.ghost != GHOST_OFF;
    bool entered = play_pack(o) && enter_data(o.data_dir, program);
    if (entered && records) {
        records_session_start(o.records_dir, shipped, o.start_stage, true);
        entered = g_records.store.writable;
    }
    if (!entered || !r->host->open()) {
        platform_watch_message_boxes(nullptr);
        close_outputs(&r->out);
        return false;
    }
    if (records) {
        g_timer = TimerView{};
        g_timer.shown = o.timer;
    }
    g_ghost = GhostView{};
    g_ghost.mode = o.ghost;
    g_keys_view = KeysView{};
    g_keys_view.shown = o.show_keys;
    g_set_line = o.set_line;
    set_frame_overlay(
        o.timer || o.ghost != GHOST_OFF || o.show_keys || o.set_line ? draw_sim_overlay : nullptr);
    r->limit = tick_limit(*r);
    r->until = state_of(o.until);
    r->cursor = key_cursor(&r->script);
    r->line.reserve(1 << 16);
    r->clock = {o.clock_start, o.tick_ms};
    platform_begin_tick({r->clock.clock, 0});
    g_draw_frames = r->host->shows_frames || !o.frame.empty() || !o.frames_dir.empty();
    g_present_frames = r->host->shows_frames;
    return true;
}

// The game's state as it stands after the last tick, into r->line.
void make_state_line(Run* r) {
    int sound_count = 0;
    const SoundEvent* sounds = sound_log(&sound_count);
    r->line.clear();
    append_state_json(&r->line, {r->tick, r->clock.clock, sounds, sound_count, &r->boxes});
}

// After a tick: the map picture once the first stage has loaded, the trace line (and the --step
// answer), the tick's frame.
void report_tick(Run* r, TaskFn before, TaskFn after) {
    const SimOptions& o = r->o;
    if (!o.map_png.empty() && !r->map_drawn && is_loading(before) && after && !is_loading(after)) {
        r->map_drawn = true;
        std::string error;
        if (!save_map_picture(o.map_png.c_str(), live_root(), &error)) {
            complain(error);
            r->out.failed = true;
        }
    }
    if (r->out.trace || o.step) make_state_line(r);
    if (r->out.trace) write_line(r->out.trace, r->line);
    if (r->out.ghost_trace) write_line(r->out.ghost_trace, ghost_line(r->tick));
    if (o.step) {
        write_line(stdout, r->line);
        std::fflush(stdout);
    }
    if (!o.frames_dir.empty() && r->tick % o.frames_every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06llu.png", (unsigned long long)r->tick);
        write_png(o.frames_dir + name, &r->out);
    }
}

// One tick with the keys the script, standard input or the keyboard gives; false when there
// are no more keys to read.
bool run_tick(Run* r) {
    uint8_t scripted = 0;
    if (!r->o.step)
        scripted = next_keys(&r->cursor);
    else if (!read_step(r->tick + 1, &scripted, &r->out.failed))
        return false;
    const uint8_t keys = r->host->tick_keys(scripted, r->keyboard_plays);
    ++r->tick;
    if (!r->o.record.empty()) append_tick(&r->played, keys);
    begin_scripted_tick(&r->clock, keys);
    sound_log_clear();
    // Escape is a close request: the shutdown runs in place of the tick.
    RootChange change;
    if (keys & KEY_BIT_ESCAPE) {
        change.before = root_update();
        game_shutdown();
        change.after = root_update();
        r->closed = true;
    } else {
        change = run_game_tick(r->o.start_stage);
    }
    const auto [before, after] = change;
    r->boxes.clear();
    r->boxes.swap(g_shown_boxes);
    if (!r->o.records_dir.empty() || r->o.timer || r->o.ghost != GHOST_OFF) {
        records_session_tick({r->clock.clock, keys}, before, after);
        records_session_keep();
        // Each failure is said as it happens, and the run ends there with 2.
        if (g_records.write_failed) r->out.failed = true;
    }
    if (r->o.ghost != GHOST_OFF) ghost_follow(before, after);
    g_keys_view.keys = keys;
    if ((r->o.timer || r->o.ghost != GHOST_OFF || r->o.show_keys || r->o.set_line) &&
        g_draw_frames && !r->host->shows_frames)
        draw_overlay_into_back_buffer();
    r->reached = r->until && before != r->until && after == r->until;
    report_tick(r, before, after);
    return true;
}

// The state line, the last frame and the recorded keys; every output closed, the game shut
// down and the host closed.
void finish_run(Run* r) {
    const SimOptions& o = r->o;
    if (r->out.state.fd >= 0) {
        make_state_line(r);
        put_in_place(&r->out.state, r->line + "\n", &r->out);
    }
    if (!o.frame.empty()) write_png(o.frame, &r->out);
    if (!o.map_png.empty() && !r->map_drawn)
        complain("no stage was loaded, so no map picture was drawn");
    if (r->out.record.fd >= 0)
        put_in_place(&r->out.record, format_key_script(r->played, replay_note(o)), &r->out);
    close_trace(r->out.trace, o.trace, &r->out);
    close_trace(r->out.ghost_trace, o.ghost_trace, &r->out);

    if (!r->closed && r->host->hold_last_frame) r->host->hold_last_frame();
    if (!r->closed) game_shutdown();
    display_shutdown();
    sound_shutdown();
    r->host->close();
    platform_watch_message_boxes(nullptr);
    g_draw_frames = true;
    g_present_frames = true;
}

} // namespace

int sim_run(const SimOptions& options, const char* program, const SimHost& host) {
    Run r{};
    r.o = options;
    r.host = &host;
    r.keyboard_plays = host.has_keyboard && !options.record.empty();
    if (!start_run(&r, program)) return SIM_EXIT_ERROR;
    while (r.tick < r.limit && !r.reached && !r.closed && !r.out.failed)
        if (!run_tick(&r)) break;
    finish_run(&r);
    if (r.out.failed) return SIM_EXIT_ERROR;
    return r.until && !r.reached ? SIM_EXIT_NOT_REACHED : SIM_EXIT_OK;
}

int sim_main(int argc, char** argv, const SimHost& host) {
    SimOptions options;
    std::string error;
    switch (parse_sim_options(argc, argv, &options, &error)) {
    case SIM_PARSE_HELP:
        std::fputs(SIM_USAGE, stdout);
        return SIM_EXIT_OK;
    case SIM_PARSE_VERSION:
        std::printf("skyframe-sim %s\n", SKYFRAME_VERSION);
        return SIM_EXIT_OK;
    case SIM_PARSE_ERROR:
        complain(error);
        std::fputs(SIM_USAGE, stderr);
        return SIM_EXIT_ERROR;
    case SIM_PARSE_RUN:
        break;
    }
    return sim_run(options, argv[0], host);
}
