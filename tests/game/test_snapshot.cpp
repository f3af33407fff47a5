// Snapshots of a whole game: ticks replayed from a restored snapshot give the same game, tick for
// tick, as the ticks that followed the save, whatever tasks were created, killed or reused in
// between, and every global the game keeps outside the pool comes back.
#include "tests/support/game_fixture.h"

#include "game/assets.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/snapshot.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Everything a tick can change, laid out byte by byte: the run list in order (slots, fields and
// whole work areas), the game's state fields, the live palette entries and what the tick played.
std::vector<uint8_t> fingerprint() {
    std::vector<uint8_t> out;
    auto add = [&out](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto slot_of = [](const Task* t) { return t ? (int32_t)(t - g_task_pool.slots) : -1; };
    for (const Task* t = g_task_pool.head; t; t = t->next) {
        int32_t fields[] = {slot_of(t),       (int32_t)t->status, t->priority,
                            slot_of(t->prev), slot_of(t->next),   slot_of(t->owner)};
        add(fields, sizeof fields);
        add(&t->update, sizeof t->update);
        add(&t->cleanup, sizeof t->cleanup);
        add(t->work, sizeof t->work);
    }
    for (const GameStateField& f : GAME_STATE_FIELDS)
        add(f.address, f.size);
    for (int entry : GAME_STATE_PALETTE) {
        Rgb c = display_palette_entry(entry);
        add(&c, sizeof c);
    }
    int count = 0;
    const SoundEvent* log = sound_log(&count);
    add(log, sizeof(SoundEvent) * (size_t)count);
    return out;
}

std::vector<uint8_t> save() {
    std::vector<uint8_t> bytes(snapshot_max_bytes());
    bytes.resize(snapshot_save(bytes.data()));
    return bytes;
}

// The example stage: a turret firing left every 40 ticks and a platform shuttling on its script.
std::string example_stage() {
    std::ifstream in(std::string(SKYFRAME_DATA_DIR) + "/../tests/data/stage/stage01.std");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Snapshot : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        data_.write_stage(1, example_stage());
        start_game();
    }

    // Keys for tick i of a run: Space and Up held at first, so that the balloon fires, turns and
    // its shots fly into the walls, then nothing, then Down and Space pressed anew.
    void set_keys(int i) {
        headless_set_key(KEY_SPACE, i < 20 || i >= 50);
        headless_set_key(KEY_UP, i < 12);
        headless_set_key(KEY_DOWN, i >= 50);
    }

    // Runs `ticks` ticks from the state saved at clock `start`, twice: right after the save and
    // again after restoring it. Every tick must look the same both times.
    void expect_same_replay(int ticks) {
        const uint32_t start = platform_tick_count();
        const std::vector<uint8_t> saved = save();
        std::vector<std::vector<uint8_t>> first;
        for (int i = 0; i < ticks; ++i) {
            set_keys(i);
            tick();
            first.push_back(fingerprint());
        }
        snapshot_restore(saved.data());
        headless_set_tick_count(start);
        for (int i = 0; i < ticks; ++i) {
            set_keys(i);
            tick();
            ASSERT_EQ(fingerprint(), first[(size_t)i]) << "tick " << i << " after the restore";
        }
    }
};

TEST_F(Snapshot, PlayReplaysTickForTickWithShotsFiredAndStopped) {
    ASSERT_TRUE(run_until(play_watch));
    // Keys down at the save, so the key states are part of what must come back.
    set_keys(0);
    tick();
    tick();
    const int live_before = g_task_pool.live_count;
    expect_same_replay(90);
    // The run fired shots, and the turret fired one, after the save.
    EXPECT_GT(g_task_pool.live_count, live_before);
}

TEST_F(Snapshot, FromTheIntroThroughTheCountdownIntoPlay) {
    // The intro's white fill and black palette entry, and a countdown that has played its first
    // beep, all come back; the replay runs past the end of the countdown, which clears them.
    ASSERT_TRUE(run_until(ready_countdown));
    tick();
    ASSERT_TRUE(g_countdown.beep_played[0]);
    expect_same_replay(100);
    EXPECT_EQ(root()->update, play_watch);
}

TEST_F(Snapshot, RestoreFreesTheSlotsTakenSinceTheSave) {
    ASSERT_TRUE(run_until(play_watch));
    const std::vector<uint8_t> saved = save();
    const int live = g_task_pool.live_count;
    Task* extra = task_create(idle, nullptr, PRIORITY_SHOT);
    ASSERT_NE(extra, nullptr);
    snapshot_restore(saved.data());
    EXPECT_EQ(g_task_pool.live_count, live);
    EXPECT_EQ(extra->status, TASK_FREE);
    // The freed slot is the first one a new task takes, as it was at the save.
    EXPECT_EQ(task_create(idle, nullptr, PRIORITY_SHOT), extra);
}

TEST_F(Snapshot, EveryGlobalComesBack) {
    ASSERT_TRUE(run_until(play_watch));
    g_player_keys = PlayerKeys{KEY_STATE_HELD, KEY_STATE_RELEASED, KEY_STATE_PRESSED};
    g_title_space = KEY_STATE_HELD;
    g_countdown = CountdownFlags{{true, false, true}, false};
    g_fill_value = 0x123456;
    set_palette_entry(PALETTE_LIVE_LIGHT, 1, 2, 3);
    set_palette_entry(PALETTE_LIVE_ACCENT, 4, 5, 6);
    const std::vector<uint8_t> expected = fingerprint();
    const std::vector<uint8_t> saved = save();

    const int32_t live = g_task_pool.live_count;
    Task* head = g_task_pool.head;
    game_state_reset();
    // The pool's own fields stay: the restore walks the live list to free what is not saved.
    g_task_pool.live_count = live;
    g_task_pool.head = head;
    set_palette_entry(PALETTE_LIVE_LIGHT, 0, 0, 0);
    set_palette_entry(PALETTE_LIVE_ACCENT, 0, 0, 0);
    snapshot_restore(saved.data());
    EXPECT_EQ(fingerprint(), expected);
}

} // namespace
