#include "records/records_store.h"

#include "game/flow.h"
#include "game/stage.h"
#include "platform/data_file.h"
#include "platform/echoed_text.h"
#include "platform/file_replace.h"
#include "platform/whole_file.h"
#include "platform/xdg_base_dir.h"
#include "records/replay_check.h"
#include "run/data_dir.h"
#include "run/key_script.h"

#include <algorithm>
#include <cctype>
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
// Over 100,000 sets of stages with a best each, where a player's file is a few KiB: each set
// read costs about 1 KiB of memory, so a file of bare set lines at the bound takes 300 MiB.
constexpr size_t RECORDS_FILE_MAX_BYTES = (size_t)8 << 20;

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

std::string records_path(const RecordsStore& store) {
    return store.dir + "/" + RECORDS_FILE;
}

// A keep writes each new replay under this name beside its place (".stage01.keys.pending"),
// then the records, then puts the replays in place: a game that ends between the two writes
// leaves the pending replay, which the next start puts in place or removes.
const char* const PENDING = ".pending";

std::string pending_path(const std::string& replay) {
    const size_t name = replay.rfind('/') + 1;
    std::string pending(replay, 0, name);
    pending.push_back('.');
    return pending.append(replay, name).append(PENDING);
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ".records.ini.XXXXXX", ".stage01.keys.XXXXXX", ".stage01.keys.pending.XXXXXX": a fresh file
// that replace_file writes and renames, left by a game that ended in between. Only a writer
// holding the folder's lock makes one, so under the lock every one is stale.
bool is_temporary(const std::string& name) {
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum((unsigned char)name[i])) return false;
    const std::string base = name.substr(1, name.size() - 8);
    return base == RECORDS_FILE || ends_with(base, ".keys") ||
           ends_with(base, std::string(".keys") + PENDING);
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
                     printable(path).c_str(), why.c_str(), printable(aside).c_str());
        return;
    }
    std::fprintf(stderr, "skyframe: %s: %s, and it cannot be moved aside (%s); no record is kept\n",
                 printable(path).c_str(), why.c_str(), std::strerror(errno));
    store->writable = false;
}

// records.ini as it is on disk now, read under the folder's lock; a missing file is empty
// records. A broken one is judged and moved aside by the file that was read: should another
// file have taken its name meanwhile (a writer that takes no lock), that one is read instead.
Records read_records_file(RecordsStore* store) {
    const std::string path = records_path(*store);
    store->stamped = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Records records;
        std::string text, why;
        FileStamp read{}, now{};
        const WholeFileRead outcome =
            read_whole_file(path.c_str(), &text, &why, RECORDS_FILE_MAX_BYTES, &read);
        if (outcome == WHOLE_FILE_MISSING) return records;
        // What could not even be opened is moved aside as it stands.
        const bool opened = outcome != WHOLE_FILE_UNREADABLE;
        if (outcome == WHOLE_FILE_OK && parse_records(text, &records, &why)) {
            store->stamp = read;
            store->stamped = true;
            return records;
        }
        if (!opened || (file_stamp(path.c_str(), &now) && same_file_version(now, read))) {
            move_aside(store, path, why);
            return Records{};
        }
    }
    std::fprintf(stderr,
                 "skyframe: %s: replaced again and again while it was read; no record is kept\n",
                 printable(path).c_str());
    store->writable = false;
    return Records{};
}

// The store's records as records.ini holds them now: what it holds already while the file is
// the one it read or wrote last (a game alone reads the file once), else the file read again.
void catch_up_with_disk(RecordsStore* store) {
    FileStamp now;
    if (store->stamped && file_stamp(records_path(*store).c_str(), &now) &&
        same_file_version(now, store->stamp))
        return;
    store->records = read_records_file(store);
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

// A pending replay left by a game that ended within a keep: in place when the records hold its
// time (the records were written), else removed (they were not).
void settle_pending(const RecordsStore& store, const fs::path& folder, const std::string& name) {
    const std::string replay = name.substr(1, name.size() - 1 - std::strlen(PENDING));
    const fs::path path = folder / name;
    const bool shipped = folder == fs::path(store.dir) / "replays";
    const std::string hash = shipped ? store.shipped_hash : folder.filename().string();
    const StageSetRecords* set = hash.empty() ? nullptr : find_records_set(store.records, hash);
    std::string text, why;
    const bool read =
        read_whole_file(path.c_str(), &text, &why, KEY_FILE_MAX_BYTES) == WHOLE_FILE_OK;
    uint32_t best = 0;
    if (set && replay == replay_name(0) + ".keys") best = set->game.ticks;
    for (int stage = 1; set && stage <= MAX_STAGES; ++stage) {
        if (replay == replay_name(stage) + ".keys") best = set->stages[stage - 1].ticks;
        for (const auto& [speed, slowed] : set->slowed[stage - 1])
            if (replay == replay_name(stage, speed) + ".keys") best = slowed.ticks;
    }
    if (read && best && replay_ticks(text) == best)
        std::rename(path.c_str(), (folder / replay).c_str());
    else if (!shipped || !store.shipped_hash.empty())
        unlink(path.c_str());
}

// Under the lock at the start: the temporaries of a game that ended before it renamed them go,
// and its pending replays are settled by the records as read.
void clear_after_an_end(const RecordsStore& store) {
    std::error_code ec;
    std::vector<fs::path> folders = {store.dir, fs::path(store.dir) / "replays"};
    for (const fs::directory_entry& e : fs::directory_iterator(folders[1], ec))
        if (e.is_directory(ec) && !e.is_symlink(ec)) folders.push_back(e.path());
    for (const fs::path& folder : folders) {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
        for (const std::string& name : names) {
            if (is_temporary(name))
                unlink((folder / name).c_str());
            else if (folder != fs::path(store.dir) && name[0] == '.' &&
                     ends_with(name, std::string(".keys") + PENDING))
                settle_pending(store, folder, name);
        }
    }
}

} // namespace

std::string default_records_dir(std::string* note) {
    const std::string base = xdg_base_dir("XDG_DATA_HOME", ".local/share", note);
    if (base.empty()) {
        *note += "; the records are neither read nor kept";
        return "";
    }
    return base + "/skyframe";
}

std::vector<std::string> read_stage_set(const std::string& dir) {
    std::vector<std::string> stages(MAX_STAGES);
    for (int stage = 1; stage <= MAX_STAGES; ++stage) {
        const std::string name = stage_file_name(stage);
        const std::string path =
            dir.empty() ? native_data_path(("stage\\" + name).c_str()) : dir + "/stage/" + name;
        std::string why;
        if (read_whole_file(path.c_str(), &stages[stage - 1], &why, MAX_STAGE_BYTES) !=
            WHOLE_FILE_OK)
            stages[stage - 1].clear();
    }
    return stages;
}

std::string stage_set_hash_of(const std::vector<std::string>& stages) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const std::string& text : stages) {
        const std::string size = std::to_string(text.size()) + ":";
        hash_bytes(&h, size.data(), size.size());
        hash_bytes(&h, text.data(), text.size());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    return hex;
}

std::string stage_set_hash(const std::string& dir) {
    return stage_set_hash_of(read_stage_set(dir));
}

std::string shipped_stage_hash(const char* exe_path) {
    for (const std::string& place : data_dir_places(exe_path))
        if (place != "./" && is_data_dir(place)) return stage_set_hash(place);
    return "";
}

void open_records(RecordsStore* store) {
    store->records = Records{};
    store->stamped = false;
    std::error_code ec;
    if (store->dir.empty() || !fs::exists(store->dir, ec)) return;
    if (!fs::is_directory(store->dir, ec)) {
        std::fprintf(stderr, "skyframe: %s: not a folder; no record is kept\n",
                     printable(store->dir).c_str());
        store->writable = false;
        return;
    }
    const int lock = lock_records(store->dir);
    store->records = read_records_file(store);
    if (store->writable) clear_after_an_end(*store);
    if (lock >= 0) ::close(lock);
}

std::string replay_name(int stage, int speed) {
    return !stage         ? "game"
           : speed == 100 ? stage_name(stage)
                          : stage_name(stage) + "-" + std::to_string(speed);
}

std::string replay_path(const RecordsStore& store, int stage, int speed) {
    return store.dir + "/replays/" + (store.shipped ? "" : store.hash + "/") +
           replay_name(stage, speed) + ".keys";
}

std::string stages_option(const RecordsStore& store) {
    return store.shipped ? "" : store.pack ? "--stages DIR" : "--data DIR";
}

bool keep_runs(RecordsStore* store, const std::vector<KeptRun>& runs, const std::string& date,
               std::vector<KeepResult>* results, std::vector<std::string>* errors) {
    results->clear();
    errors->clear();
    if (runs.empty()) return true;
    const bool on_disk = !store->dir.empty() && store->writable;
    const int lock = on_disk ? lock_records(store->dir) : -1;
    if (on_disk) catch_up_with_disk(store);
    bool changed = false;
    StageSetRecords* set = records_set(&store->records, store->hash);
    // The bests set, with what each was before, and the replays written for them.
    struct Set {
        size_t result;
        StageBest* stage;
        StageBest stage_before;
        GameBest game_before;
        std::string replay;
    };
    std::vector<Set> bests;
    for (const KeptRun& run : runs) {
        KeepResult result{run, false, 0};
        if (run.kind == KEPT_REACHED) {
            const uint16_t bit = (uint16_t)(1u << (run.stage - 1));
            changed = changed || !(set->reached & bit);
            set->reached |= bit;
            continue;
        }
        const bool game = run.kind == KEPT_GAME;
        StageBest* stage = game               ? nullptr
                           : run.speed == 100 ? &set->stages[run.stage - 1]
                                              : &set->slowed[run.stage - 1][run.speed];
        uint32_t* best = game ? &set->game.ticks : &stage->ticks;
        result.previous = *best;
        result.best = beats(run.ticks, *best);
        if (result.best && !run.replay.even && !replay_proves(run, store->stages)) {
            result.best = false;
            result.unproven = true;
        }
        std::string replay;
        if (result.best && on_disk) {
            replay = replay_path(*store, game ? 0 : run.stage, run.speed);
            std::string error;
            result.best =
                write_whole_file(pending_path(replay),
                                 format_replay(run, date, fs::path(replay).filename().string(),
                                               stages_option(*store)),
                                 &error);
            if (!result.best) errors->push_back(error);
        }
        if (result.best) {
            changed = true;
            bests.push_back(
                {results->size(), stage, stage ? *stage : StageBest{}, set->game, replay});
            if (game) {
                set->game = {run.ticks, date, run.count};
                std::copy_n(run.splits.begin(), std::min(run.splits.size(), (size_t)MAX_STAGES),
                            set->game.splits);
            } else
                *stage = {run.ticks, date, run.count};
        }
        results->push_back(result);
    }
    if (changed && on_disk) {
        std::string error;
        if (write_whole_file(records_path(*store), format_records(store->records), &error)) {
            store->stamped = file_stamp(records_path(*store).c_str(), &store->stamp);
            for (const Set& b : bests)
                if (std::rename(pending_path(b.replay).c_str(), b.replay.c_str()) != 0)
                    errors->push_back("cannot put the replay " + printable(b.replay) +
                                      " in place: " + std::strerror(errno));
        } else {
            // Nothing of the keep is on disk: its bests are not the records.
            errors->push_back(error);
            for (const Set& b : bests) {
                unlink(pending_path(b.replay).c_str());
                (*results)[b.result].best = false;
                if (b.stage)
                    *b.stage = b.stage_before;
                else
                    set->game = b.game_before;
            }
        }
    }
    if (lock >= 0) ::close(lock);
    return errors->empty();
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
    for (int stage = 1; stage <= g_stage_count && stage <= MAX_STAGES; ++stage) {
        const StageBest& best = set->stages[stage - 1];
        const Medal medal = medal_of(store.medals.stages[stage - 1], best.ticks);
        if (best.ticks)
            std::snprintf(line, sizeof line, "stage %02d  best %s s  %s  %d lives lost%s%s\n",
                          stage, stage_time_text(best.ticks).c_str(), best.date.c_str(),
                          best.lives_lost, medal ? "  " : "", medal_name(medal));
        else
            std::snprintf(line, sizeof line, "stage %02d  %s\n", stage,
                          (set->reached | 1) & (1u << (stage - 1)) ? "not cleared yet"
                                                                   : "not reached");
        table += line;
        for (const auto& [speed, slowed] : set->slowed[stage - 1]) {
            if (!slowed.ticks) continue;
            std::snprintf(line, sizeof line, "stage %02d  best %s s at %d %%  %s  %d lives lost\n",
                          stage, stage_time_text(slowed.ticks).c_str(), speed, slowed.date.c_str(),
                          slowed.lives_lost);
            table += line;
        }
    }
    const uint32_t sum = sum_of_best(*set, g_stage_count);
    table += sum ? "sum of best  " + game_time_text(sum) + "\n"
                 : std::string("sum of best  not every stage cleared yet\n");
    if (set->game.ticks)
        std::snprintf(line, sizeof line, "game  best %s  %s  %d continues\n",
                      game_time_text(set->game.ticks).c_str(), set->game.date.c_str(),
                      set->game.continues);
    else
        std::snprintf(line, sizeof line, "game  not won yet\n");
    return table + line;
}
