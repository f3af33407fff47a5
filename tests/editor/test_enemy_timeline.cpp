// The enemies' timeline runs the game's own enemies and shots, tick by tick of play.
#include "editor_json.h"
#include "enemy_timeline.h"

#include <gtest/gtest.h>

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
