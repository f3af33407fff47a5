#include "sim_run.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/root.h"
#include "key_script.h"
#include "live_tasks.h"
#include "map_picture.h"
#include "shell/data_dir.h"
#include "sound/sound.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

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

// The data folder holds the game's three folders; one that lacks any is no data folder.
bool enter_data(const std::string& dir, const char* program) {
    if (dir.empty()) {
        if (!enter_data_dir(executable_path(program).c_str())) {
            complain("no game data found; name the folder with --data DIR");
            return false;
        }
    } else if (chdir(dir.c_str()) != 0) {
        complain("cannot enter the data folder " + dir + ": " + std::strerror(errno));
        return false;
    }
    for (const char* folder : {"bmp", "sound", "stage"}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            complain("no " + std::string(folder) + " folder in the data folder " +
                     fs::current_path(ec).string());
            return false;
        }
    }
    return true;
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

// Everything a run writes, opened before the first tick so that a bad path fails at once.
struct Outputs {
    FILE* trace = nullptr;
    FILE* state = nullptr;
    FILE* record = nullptr;
    bool failed = false;
};

bool open_outputs(const SimOptions& o, Outputs* out) {
    out->trace = open_output(o.trace);
    out->state = open_output(o.state);
    out->record = open_output(o.record);
    if ((!o.trace.empty() && !out->trace) || (!o.state.empty() && !out->state) ||
        (!o.record.empty() && !out->record))
        return false;
    if (!o.frames_dir.empty()) {
        std::error_code ec;
        fs::create_directories(o.frames_dir, ec);
        if (!fs::is_directory(o.frames_dir, ec)) {
            complain("cannot make the folder " + o.frames_dir);
            return false;
        }
    }
    return true;
}

void close_output(FILE* file, const std::string& path, Outputs* out) {
    if (!file) return;
    if (std::ferror(file) | std::fclose(file)) {
        complain("cannot write " + path);
        out->failed = true;
    }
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
    if (save_back_buffer_png(path.c_str())) return;
    complain("cannot write " + path);
    out->failed = true;
}

} // namespace

int sim_run(const SimOptions& options, const char* program, const SimHost& host) {
    SimOptions o = options;
    const bool keyboard_plays = host.has_keyboard && !o.record.empty();
    KeyScript script{};
    if (!o.input.empty() && !load_script(o.input, &script)) return SIM_EXIT_ERROR;
    for (std::string* path : {&o.trace, &o.state, &o.frame, &o.frames_dir, &o.map_png, &o.record})
        make_absolute(path);
    Outputs out;
    g_shown_boxes.clear();
    platform_watch_message_boxes(note_box);
    if (!open_outputs(o, &out) || !enter_data(o.data_dir, program) || !host.open()) {
        platform_watch_message_boxes(nullptr);
        for (FILE* file : {out.trace, out.state, out.record})
            if (file) std::fclose(file);
        return SIM_EXIT_ERROR;
    }

    uint64_t limit = o.ticks_given               ? o.ticks
                     : o.until != SIM_EVENT_NONE ? SIM_UNTIL_LIMIT
                     : keyboard_plays || o.step  ? UINT64_MAX
                                                 : script.total_ticks;
    const TaskFn until = state_of(o.until);
    KeyCursor cursor = key_cursor(&script);
    KeyScript played{};
    std::vector<SimBox> boxes;
    std::string line;
    line.reserve(1 << 16);
    std::string frame_path;
    uint32_t clock = o.clock_start;
    uint64_t tick = 0;
    bool reached = false, closed = false, map_drawn = false;
    platform_begin_tick({clock, 0});
    g_draw_frames = host.shows_frames || !o.frame.empty() || !o.frames_dir.empty();

    while (tick < limit && !reached && !closed) {
        uint8_t scripted = 0;
        if (!o.step)
            scripted = next_keys(&cursor);
        else if (!read_step(tick + 1, &scripted, &out.failed))
            break;
        uint8_t keys = host.tick_keys(scripted, keyboard_plays);
        ++tick;
        clock += o.tick_ms;
        if (!o.record.empty()) append_tick(&played, keys);
        platform_begin_tick({clock, keys});
        sound_log_clear();
        const TaskFn before = root_update();
        // Escape is a close request: the shutdown runs in place of the tick.
        if (keys & KEY_BIT_ESCAPE) {
            game_shutdown();
            closed = true;
        } else {
            game_tick();
        }
        const TaskFn after = root_update();
        boxes.clear();
        boxes.swap(g_shown_boxes);

        apply_start_stage(before, after, o.start_stage);
        if (!o.map_png.empty() && !map_drawn && is_loading(before) && after && !is_loading(after)) {
            map_drawn = true;
            std::string error;
            if (!save_map_picture(o.map_png.c_str(), live_root(), &error)) {
                complain(error);
                out.failed = true;
            }
        }
        reached = until && before != until && after == until;

        if (out.trace || o.step) {
            int sound_count = 0;
            const SoundEvent* sounds = sound_log(&sound_count);
            line.clear();
            append_state_json(&line, {tick, clock, sounds, sound_count, &boxes});
            if (out.trace) write_line(out.trace, line);
            if (o.step) {
                write_line(stdout, line);
                std::fflush(stdout);
            }
        }
        if (!o.frames_dir.empty() && tick % o.frames_every == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06llu.png", (unsigned long long)tick);
            frame_path = o.frames_dir + name;
            write_png(frame_path, &out);
        }
        if (out.failed) break;
    }

    if (out.state) {
        int sound_count = 0;
        const SoundEvent* sounds = sound_log(&sound_count);
        line.clear();
        append_state_json(&line, {tick, clock, sounds, sound_count, &boxes});
        write_line(out.state, line);
    }
    if (!o.frame.empty()) write_png(o.frame, &out);
    if (!o.map_png.empty() && !map_drawn)
        complain("no stage was loaded, so no map picture was drawn");
    if (out.record) {
        std::string text = format_key_script(played, replay_note(o));
        std::fwrite(text.data(), 1, text.size(), out.record);
    }
    close_output(out.trace, o.trace, &out);
    close_output(out.state, o.state, &out);
    close_output(out.record, o.record, &out);

    if (!closed) game_shutdown();
    display_shutdown();
    sound_shutdown();
    host.close();
    platform_watch_message_boxes(nullptr);
    g_draw_frames = true;
    if (out.failed) return SIM_EXIT_ERROR;
    return until && !reached ? SIM_EXIT_NOT_REACHED : SIM_EXIT_OK;
}

int sim_main(int argc, char** argv, const SimHost& host) {
    SimOptions options;
    std::string error;
    switch (parse_sim_options(argc, argv, &options, &error)) {
    case SIM_PARSE_HELP:
        std::fputs(SIM_USAGE, stdout);
        return SIM_EXIT_OK;
    case SIM_PARSE_ERROR:
        complain(error);
        return SIM_EXIT_ERROR;
    case SIM_PARSE_RUN:
        break;
    }
    return sim_run(options, argv[0], host);
}
