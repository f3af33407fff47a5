#include "records/records_store.h"

#include "game/flow.h"
#include "platform/data_file.h"
#include "platform/file_replace.h"
#include "platform/whole_file.h"
#include "records/replay_check.h"
#include "run/data_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const RECORDS_FILE = "records.ini";

std::string stage_file_name(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d", stage);
    return name;
}

// FNV-1a, 64 bits.
void hash_bytes(uint64_t* h, const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        *h ^= (uint8_t)bytes[i];
        *h *= 0x100000001b3ull;
    }
}

// The file replaced whole, its folder made first (replays/<hash>/ for another set of stages).
bool write_whole_file(const std::string& path, const std::string& text, std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return replace_file(path, text, 0644, error);
}

// The records file moved aside, never overwritten: records.ini.broken-<date>, or with .2, .3
// after it when that name is taken.
void move_aside(RecordsStore* store, const std::string& path, const std::string& why) {
    std::string aside = path + ".broken-" + today();
    std::error_code ec;
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
        aside = path + ".broken-" + today() + "." + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        std::fprintf(stderr, "skyframe: %s: %s; moved aside to %s, the records start afresh\n",
                     path.c_str(), why.c_str(), aside.c_str());
        return;
    }
    std::fprintf(stderr, "skyframe: %s: %s, and it cannot be moved aside (%s); no record is kept\n",
                 path.c_str(), why.c_str(), std::strerror(errno));
    store->writable = false;
}

// records.ini as it is on disk now; a missing file is empty records.
Records read_records_file(RecordsStore* store) {
    const std::string path = store->dir + "/" + RECORDS_FILE;
    Records records;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return records;
    std::string why;
    if (fs::is_directory(path, ec)) {
        why = "a folder, not a records file";
    } else {
        std::string text;
        int error = 0;
        if (read_whole_file(path.c_str(), &text, &error) != WHOLE_FILE_OK)
            why = std::string("cannot be read (") + std::strerror(error) + ")";
        else if (!parse_records(text, &records, &why))
            records = Records{};
    }
    if (!why.empty()) move_aside(store, path, why);
    return records;
}

// The folder's lock (on the folder itself, so it holds no file of its own), held from the read
// to the write of one keep.
int lock_records(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) flock(fd, LOCK_EX);
    return fd;
}

} // namespace

std::string default_records_dir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/skyframe";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/.local/share/skyframe";
}

std::string stage_set_hash(const std::string& dir) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int stage = 1; stage <= RECORD_STAGES; ++stage) {
        const std::string name = stage_file_name(stage) + ".std";
        const std::string path =
            dir.empty() ? native_data_path(("stage\\" + name).c_str()) : dir + "/stage/" + name;
        // A stage that cannot be read counts as an empty one.
        std::string text;
        int error = 0;
        if (read_whole_file(path.c_str(), &text, &error) != WHOLE_FILE_OK) text.clear();
        const std::string size = std::to_string(text.size()) + ":";
        hash_bytes(&h, size.data(), size.size());
        hash_bytes(&h, text.data(), text.size());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    return hex;
}

std::string shipped_stage_hash(const char* exe_path) {
    for (const std::string& place : data_dir_places(exe_path))
        if (place != "./" && is_data_dir(place)) return stage_set_hash(place);
    return "";
}

void open_records(RecordsStore* store) {
    store->records = Records{};
    if (!store->dir.empty()) store->records = read_records_file(store);
}

std::string replay_path(const RecordsStore& store, int stage) {
    const std::string name = stage ? stage_file_name(stage) : "game";
    return store.dir + "/replays/" + (store.shipped ? "" : store.hash + "/") + name + ".keys";
}

std::string stages_option(const RecordsStore& store) {
    return store.shipped ? "" : store.pack ? "--stages DIR" : "--data DIR";
}

bool keep_runs(RecordsStore* store, const std::vector<KeptRun>& runs, const std::string& date,
               std::vector<KeepResult>* results, std::string* error) {
    results->clear();
    if (runs.empty()) return true;
    const bool on_disk = !store->dir.empty() && store->writable;
    const int lock = on_disk ? lock_records(store->dir) : -1;
    Records disk = on_disk ? read_records_file(store) : store->records;
    bool ok = true, changed = false;
    StageSetRecords* set = records_set(&disk, store->hash);
    for (const KeptRun& run : runs) {
        KeepResult result{run, false, 0};
        if (run.kind == KEPT_REACHED) {
            const uint16_t bit = (uint16_t)(1u << (run.stage - 1));
            changed = changed || !(set->reached & bit);
            set->reached |= bit;
            continue;
        }
        const bool game = run.kind == KEPT_GAME;
        uint32_t* best = game ? &set->game.ticks : &set->stages[run.stage - 1].ticks;
        result.previous = *best;
        result.best = beats(run.ticks, *best);
        if (result.best && !run.replay.even && !replay_proves(run)) {
            result.best = false;
            result.unproven = true;
        }
        if (result.best && on_disk) {
            const std::string path = replay_path(*store, game ? 0 : run.stage);
            result.best = write_whole_file(
                path,
                format_replay(run, date, fs::path(path).filename().string(), stages_option(*store)),
                error);
            ok = ok && result.best;
        }
        if (result.best) {
            changed = true;
            if (game)
                set->game = {run.ticks, date, run.count};
            else
                set->stages[run.stage - 1] = {run.ticks, date, run.count};
        }
        results->push_back(result);
    }
    if (changed && on_disk && store->writable)
        ok = write_whole_file(store->dir + "/" + RECORDS_FILE, format_records(disk), error) && ok;
    if (lock >= 0) ::close(lock);
    store->records = disk;
    return ok;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string records_table(const RecordsStore& store) {
    const StageSetRecords* set = find_records_set(store.records, store.hash);
    const StageSetRecords none{};
    if (!set) set = &none;
    std::string table = store.set_name.empty() ? "" : "stages: " + store.set_name + "\n";
    char line[128];
    for (int stage = 1; stage <= g_stage_count && stage <= RECORD_STAGES; ++stage) {
        const StageBest& best = set->stages[stage - 1];
        if (best.ticks)
            std::snprintf(line, sizeof line, "stage %02d  best %s s  %s  %d lives lost\n", stage,
                          stage_time_text(best.ticks).c_str(), best.date.c_str(), best.lives_lost);
        else
            std::snprintf(line, sizeof line, "stage %02d  %s\n", stage,
                          (set->reached | 1) & (1u << (stage - 1)) ? "not cleared yet"
                                                                   : "not reached");
        table += line;
    }
    if (set->game.ticks)
        std::snprintf(line, sizeof line, "game  best %s  %s  %d continues\n",
                      game_time_text(set->game.ticks).c_str(), set->game.date.c_str(),
                      set->game.continues);
    else
        std::snprintf(line, sizeof line, "game  not won yet\n");
    return table + line;
}
