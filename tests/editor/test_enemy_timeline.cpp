// The enemies' timeline runs the game's own enemies and shots, tick by tick of play.
#include "editor_json.h"
#include "enemy_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string STAGE = "stat 120,14,10\ncsdt\n"
                          "1,1,1,1,1,1,1,1,1,1,1,1,1,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,4,0,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,0,0,0,0,0,5,0,0,0,0,0,0,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,0,3,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                          "1,1,1,1,2,2,2,2,2,2,1,1,1,1,\n"
                          "enec 2,\n"
                          "enem 15,576,336,48,48,0,2,1\nSHOT -4,0,20\nREPE 0,0,40\n"
                          "enem 6,240,288,48,48,4,0,0\n"
                          "MOVE 0,-1,24\nMOVE 2,0,48\nMOVE -2,0,48\nREPE 1,0,-1\n"
                          "exit\n";

TEST(EnemyTimeline, FollowsTheScriptsTickByTickOfPlay) {
    EnemyTimeline t;
    ASSERT_TRUE(run_enemy_timeline(STAGE.data(), STAGE.size(), 200, true, &t));
    ASSERT_EQ(t.enemies, 2);
    ASSERT_EQ(t.shot_at.size(), 202u);
    auto shots = [&](int tick) { return t.shot_at[(size_t)tick + 1] - t.shot_at[(size_t)tick]; };
    auto platform = [&](int tick) {
        const int32_t* box = &t.boxes[((size_t)tick * 2 + 1) * 4];
        return std::make_pair(box[0], box[1]);
    };
    // The turret fires on the 20th tick of play, then every 40 ticks; its shots fly left at 4
    // pixels a tick from the middle of its box.
    EXPECT_EQ(shots(19), 0u);
    EXPECT_EQ(shots(20), 1u);
    EXPECT_EQ(t.shots[t.shot_at[20] * 2], 596 - 4);
    EXPECT_EQ(shots(59), 1u);
    EXPECT_EQ(shots(60), 2u);
    // The platform rises 24 pixels once, then shuttles 96 pixels right and back.
    EXPECT_EQ(platform(0), std::make_pair(240, 288));
    EXPECT_EQ(platform(24), std::make_pair(240, 264));
    EXPECT_EQ(platform(72), std::make_pair(336, 264));
    EXPECT_EQ(platform(120), std::make_pair(240, 264));
    EXPECT_EQ(platform(168), std::make_pair(336, 264));
    EXPECT_EQ(t.pool_full, -1);
    EXPECT_TRUE(t.lost.empty());
}

// A stage with more enemies is followed for fewer ticks, the boxes of all of them kept for
// each: the enemy ticks, tick 0 included, stay within the bound.
struct WorkCase {
    int32_t enemies, asked, followed;
};

class TimelineWork : public ::testing::TestWithParam<WorkCase> {};

TEST_P(TimelineWork, IsBoundedByEnemiesTimesTicks) {
    const WorkCase& c = GetParam();
    // Turrets firing left from the middle of a wide open map; a list past its blocks' end (and
    // past the pool's tasks) has empty records.
    std::string text = "stat 300,500,10\ncsdt\n3,4,\nenec " + std::to_string(c.enemies) + ",\n";
    for (int32_t i = 0; i < std::min(c.enemies, 10000); ++i)
        text +=
            "enem 15," + std::to_string(48 * (i % 400 + 50)) + ",96,48,48,0,1,1\nSHOT -4,0,20\n";
    text += "exit\n";
    EnemyTimeline t;
    ASSERT_TRUE(run_enemy_timeline(text.data(), text.size(), c.asked, true, &t));
    EXPECT_EQ(t.asked, c.asked);
    EXPECT_EQ(t.ticks, c.followed);
    EXPECT_EQ(t.boxes.size(), (size_t)(t.ticks + 1) * (size_t)c.enemies * 4);
    EXPECT_EQ(t.shot_at.size(), (size_t)t.ticks + 2);
    EXPECT_LE((int64_t)(t.ticks + 1) * c.enemies, TIMELINE_MAX_ENEMY_TICKS);
    const std::string json = timeline_json(text.data(), text.size(), c.asked);
    EXPECT_EQ(json.rfind("{\"ok\":true,\"asked\":" + std::to_string(c.asked) +
                             ",\"ticks\":" + std::to_string(c.followed) + ",",
                         0),
              0u)
        << json.substr(0, 80);
}

INSTANTIATE_TEST_SUITE_P(Enemies, TimelineWork,
                         ::testing::Values(WorkCase{0, 24000, 24000}, WorkCase{166, 6000, 6000},
                                           WorkCase{167, 6000, 5987}, WorkCase{10000, 6000, 99},
                                           WorkCase{1000000, 6000, 0}),
                         [](const ::testing::TestParamInfo<WorkCase>& info) {
                             return std::to_string(info.param.enemies) + "_enemies";
                         });

TEST(EditorJson, KeepsWhatTheFileWroteAndWhatTheGameLoads) {
    const std::string text = "stat 60,2,1\ncsdt\n3,4,\nenec 2,\nenem 6,1,2,3,4,1,1,0\n"
                             "MOVE 1,2,3\nshot 4,5,6\nexit\n";
    const std::string stage = stage_json(text.data(), text.size());
    // The start tile as written, the entry words as written, the second enemy an empty record.
    EXPECT_NE(stage.find("\"tiles\":[3,4]"), std::string::npos) << stage;
    EXPECT_NE(stage.find("\"moves\":[[\"MOVE\",1,2,3]],\"shots\":[[\"shot\",4,5,6]]"),
              std::string::npos)
        << stage;
    EXPECT_NE(stage.find("{\"sprite\":0,\"x\":0,\"y\":0,\"w\":0,\"h\":0,\"harmful\":0,"
                         "\"moves\":[],\"shots\":[]}"),
              std::string::npos)
        << stage;
    // Once loaded the start is empty and the balloon stands on it; the unknown word gives
    // a firing entry of kind 2.
    const std::string loaded = loaded_json(text.data(), text.size());
    EXPECT_NE(loaded.find("\"tiles\":[0,4],\"player\":[0,0],\"goal_one_up\":[72,24,0,0]"),
              std::string::npos)
        << loaded;
    EXPECT_NE(loaded.find("\"shots\":[2,4,5,6]"), std::string::npos) << loaded;
}

TEST(EditorJson, ARejectedFileIsNotOk) {
    const std::string text = "stat 1,2000000,1\ncsdt\n";
    EXPECT_EQ(stage_json(text.data(), text.size()).rfind("{\"ok\":false,\"problems\":[{", 0), 0u);
    EXPECT_EQ(loaded_json(text.data(), text.size()), "{\"ok\":false}");
    EXPECT_EQ(timeline_json(text.data(), text.size(), 10), "{\"ok\":false}");
}

} // namespace
