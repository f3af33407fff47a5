// The balloon task: the frame at the aim with the balloon inside it, and the burst.
#include "tests/support/game_fixture.h"

namespace {

// The camera at (100, 50) and the player at (300.7, 200.2) put the frame at (200, 150).
class BalloonTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        balloon_ = owned(balloon_draw, PRIORITY_BALLOON);
        game()->balloon_task = balloon_;
        map()->camera_x = 100;
        map()->camera_y = 50;
        place(300.7f, 200.2f);
    }
    void run(TaskFn state) {
        clear_back_buffer();
        state(balloon_);
    }
    // What the frame shows at its top edge, and what lies at the balloon's centre.
    static uint8_t frame_pixel() { return back(224, 151); }
    static uint8_t balloon_pixel() { return back(224, 174); }
    Task* balloon_ = nullptr;
};

TEST_F(BalloonTest, WaitsForTheCountdownThenDrawsTheFrameAtTheAimAroundTheBalloon) {
    balloon_->update = phase_wait;
    game()->phase = PHASE_INTRO;
    run(phase_wait);
    EXPECT_EQ(balloon_->update, phase_wait);
    game()->phase = PHASE_READY;
    run(phase_wait);
    EXPECT_EQ(balloon_->update, balloon_draw);
    EXPECT_EQ(frame_pixel(), 0); // the switch draws nothing

    for (float aim : {0.0f, 8.0f, 9.0f, 26.0f, 35.0f}) {
        player()->aim = aim;
        run(balloon_draw);
        EXPECT_EQ(frame_pixel(), FRAME_MARK + (int)aim) << "aim " << aim;
        EXPECT_EQ(balloon_pixel(), BALLOON_MARK);
        EXPECT_EQ(back(199, 170), 0); // the frame's box starts at x 200
        EXPECT_EQ(back(247, 170), FRAME_MARK + (int)aim);
    }
}

TEST_F(BalloonTest, TheBurstShowsThreeImagesOnThreeTicksThenNothing) {
    balloon_->update = balloon_burst; // as the flow switches it at a miss
    player()->shot_tick = 0;
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        run(balloon_->update);
        shown.push_back(balloon_pixel());
        EXPECT_EQ(frame_pixel(), 0); // the frame is gone
    }
    EXPECT_EQ(shown,
              (std::vector<int>{BALLOON_MARK + 1, BALLOON_MARK + 2, BALLOON_MARK + 2, 0, 0, 0}));
    EXPECT_EQ(balloon_->update, idle);
}

} // namespace
