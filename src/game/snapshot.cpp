#include "game/snapshot.h"

#include "display/display.h"
#include "game/game_state.h"
#include "game/task_records.h"
#include "tasks/tasks.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The snapshot's head: how many saved tasks follow and the live palette entries. The game's state
// fields (game_state.h) come right after it, byte for byte, then the tasks.
struct SavedHead {
    int32_t task_count;
    Rgb palette[std::size(GAME_STATE_PALETTE)];
};

// One live slot: its place in the pool, every field but the work area, and the work area up to
// its last byte that is not zero (task_create zeroes it, and records sit at its start).
struct SavedTask {
    int32_t slot;
    int32_t work_bytes;
    TaskStatus status;
    int32_t priority;
    Task* prev;
    Task* next;
    Task* owner;
    TaskFn update;
    TaskFn cleanup;
};

// A record sits at the start of its task's work area and nothing writes past it, and
// task_create zeroes the whole area: beyond the largest record every byte of a live slot is
// zero, so neither a save nor a restore needs to look further.
constexpr size_t RECORD_BYTES =
    (std::max({sizeof(GameRecord), sizeof(MapRecord), sizeof(PlayerRecord), sizeof(EnemyRecord),
               sizeof(ShotRecord), sizeof(PopupRecord), sizeof(TitleLogoRecord)}) +
     7) &
    ~(size_t)7;
static_assert(RECORD_BYTES <= TASK_WORK_BYTES);
// Copied over a slot's records' room to clear it: a fixed copy compiles to a few vector moves.
alignas(16) constexpr uint8_t NO_RECORD[RECORD_BYTES] = {};

// Each saved task starts on an 8-byte boundary of the snapshot.
size_t padded(size_t n) {
    return (n + 7) & ~(size_t)7;
}

// Whole 8-byte words: the work area is aligned for them, and the scan is most of a save.
size_t used_work_bytes(const Task& t) {
    size_t words = RECORD_BYTES / 8;
    while (words > 0) {
        uint64_t word;
        std::memcpy(&word, t.work + (words - 1) * 8, 8);
        if (word != 0) break;
        --words;
    }
    return words * 8;
}

size_t head_bytes() {
    return padded(sizeof(SavedHead) + game_state_bytes());
}

} // namespace

size_t snapshot_max_bytes() {
    return head_bytes() + TASK_SLOTS * padded(sizeof(SavedTask) + TASK_WORK_BYTES);
}

size_t snapshot_save(uint8_t* out) {
    SavedHead head{};
    for (size_t i = 0; i < std::size(GAME_STATE_PALETTE); ++i)
        head.palette[i] = display_palette_entry(GAME_STATE_PALETTE[i]);
    size_t field_at = sizeof head;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        std::memcpy(out + field_at, f.address, f.size);
        field_at += f.size;
    }

    size_t at = head_bytes();
    for (const Task* t = g_task_pool.head; t; t = t->next) {
        SavedTask s{};
        s.slot = (int32_t)(t - g_task_pool.slots);
        s.work_bytes = (int32_t)used_work_bytes(*t);
        s.status = t->status;
        s.priority = t->priority;
        s.prev = t->prev;
        s.next = t->next;
        s.owner = t->owner;
        s.update = t->update;
        s.cleanup = t->cleanup;
        std::memcpy(out + at, &s, sizeof s);
        std::memcpy(out + at + sizeof s, t->work, (size_t)s.work_bytes);
        at += padded(sizeof s + (size_t)s.work_bytes);
        head.task_count += 1;
    }
    std::memcpy(out, &head, sizeof head);
    return at;
}

void snapshot_restore(const uint8_t* in) {
    SavedHead head;
    std::memcpy(&head, in, sizeof head);

    for (Task* t = g_task_pool.head; t; t = t->next)
        t->status = TASK_FREE;
    size_t at = head_bytes();
    for (int32_t i = 0; i < head.task_count; ++i) {
        SavedTask s;
        std::memcpy(&s, in + at, sizeof s);
        Task& t = g_task_pool.slots[s.slot];
        t.status = s.status;
        t.priority = s.priority;
        t.prev = s.prev;
        t.next = s.next;
        t.owner = s.owner;
        t.update = s.update;
        t.cleanup = s.cleanup;
        // The records' room cleared in a few fixed moves, then the saved words, which are few.
        std::memcpy(t.work, NO_RECORD, RECORD_BYTES);
        const size_t saved_words = (size_t)s.work_bytes / 8;
        for (size_t w = 0; w < saved_words; ++w)
            std::memcpy(t.work + 8 * w, in + at + sizeof s + 8 * w, 8);
        at += padded(sizeof s + (size_t)s.work_bytes);
    }
    size_t field_at = sizeof head;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        std::memcpy(f.address, in + field_at, f.size);
        field_at += f.size;
    }
    for (size_t i = 0; i < std::size(GAME_STATE_PALETTE); ++i) {
        const Rgb c = head.palette[i];
        set_palette_entry(GAME_STATE_PALETTE[i], c.red, c.green, c.blue);
    }
}
