// The stages a hub's requests name.
#include "hub_stage.h"

#include <gtest/gtest.h>

namespace {

// Each stage has a single accepted spelling: shipped numbers take exactly two digits, from 01 to
// 15, so "shipped:1" and "shipped:001" are both refused.
TEST(HubStage, IsAShippedStageTheGameOrAHubStagesId) {
    // 32 lowercase hex digits; the cases below drop one to get 31, or use capitals, and both are
    // refused.
    const std::string id = "0123456789abcdef0123456789abcdef";
    const struct {
        std::string name;
        bool ok;
        StageKind kind;
        int number;
    } cases[] = {
        {"shipped:01", true, STAGE_SHIPPED, 1},
        {"shipped:15", true, STAGE_SHIPPED, 15},
        {"shipped:00", false, STAGE_SHIPPED, 0},
        {"shipped:16", false, STAGE_SHIPPED, 0},
        {"shipped:1", false, STAGE_SHIPPED, 0},
        {"shipped:001", false, STAGE_SHIPPED, 0},
        {"shipped:+1", false, STAGE_SHIPPED, 0},
        {"game", true, STAGE_GAME, 0},
        {"Game", false, STAGE_SHIPPED, 0},
        {id, true, STAGE_HUB, 0},
        {id.substr(1), false, STAGE_SHIPPED, 0},
        {"0123456789ABCDEF0123456789ABCDEF", false, STAGE_SHIPPED, 0},
        {"", false, STAGE_SHIPPED, 0},
    };
    for (const auto& c : cases) {
        StageRef ref;
        ASSERT_EQ(parse_stage_ref(c.name, &ref), c.ok) << c.name;
        // A refused name leaves nothing to compare, so the kind and number in those rows are only
        // filler.
        if (!c.ok) continue;
        EXPECT_EQ(ref.kind, c.kind) << c.name;
        EXPECT_EQ(ref.number, c.number) << c.name;
        EXPECT_EQ(stage_ref_name(ref), c.name) << "the name again";
    }
}

} // namespace
