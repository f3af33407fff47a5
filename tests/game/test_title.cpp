// The title screen: the doubled backdrop, the bobbing logo, the start prompt and the version.
#include "game/assets.h"
#include "tests/support/game_fixture.h"

namespace {

using TitleTest = GameFixture;

// The first row of the logo's column at x 300, or -1.
int logo_top() {
    for (int y = 0; y < 480; ++y)
        if (back(300, y) == TITLE_SET_MARK + SPRITE_TITLE) return y;
    return -1;
}

TEST_F(TitleTest, TheLogoSwingsBetween80And110OnceEvery36Ticks) {
    tick(); // title_setup: nothing drawn yet
    EXPECT_EQ(logo_top(), -1);
    Task* logo = find_task(title_bob);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->owner, root());
    struct Case {
        float angle_before;
        int top;
    };
    // The angle after the tick is 10 more: 10, 90, 180, 270 and 360, which wraps to 0.
    for (const Case& c :
         {Case{0, 109}, Case{80, 95}, Case{170, 80}, Case{260, 94}, Case{350, 110}}) {
        record_of<TitleLogoRecord>(logo)->bob_angle = c.angle_before;
        tick();
        EXPECT_EQ(logo_top(), c.top) << "from " << c.angle_before;
    }
    EXPECT_EQ(record_of<TitleLogoRecord>(logo)->bob_angle, 0);
    for (int i = 0; i < 36; ++i)
        tick();
    EXPECT_EQ(logo_top(), 110);
}

TEST_F(TitleTest, TheBackdropFillsTheScreenUnderThePromptAndTheVersion) {
    tick();
    tick();
    EXPECT_EQ(back(0, 0), TITLE_SET_MARK + SPRITE_BACK_TOP);
    EXPECT_EQ(back(639, 479), TITLE_SET_MARK + SPRITE_BACK_TOP);
    EXPECT_EQ(back(210, 280), TITLE_SET_MARK + SPRITE_GAME_START);
    EXPECT_EQ(back(441, 379), TITLE_SET_MARK + SPRITE_GAME_START);
    EXPECT_EQ(back(442, 379), TITLE_SET_MARK + SPRITE_BACK_TOP);
    EXPECT_EQ(back(360, 160), TITLE_SET_MARK + SPRITE_VERSION);
    EXPECT_EQ(back(473, 186), TITLE_SET_MARK + SPRITE_VERSION);
}

} // namespace
