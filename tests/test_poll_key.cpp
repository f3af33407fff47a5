/*
 * Runs poll_key through each pairing of the four key states with the key up or down, and checks
 * the state it leaves behind.
 */
#include "game/keys.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

TEST(PollKey, EdgeStatesFollowThePreviousState) {
    struct Case {
        KeyState before;
        bool down;
        KeyState after;
    };
    const Case cases[] = {
        {KEY_STATE_UP, false, KEY_STATE_UP},
        {KEY_STATE_UP, true, KEY_STATE_PRESSED},
        {KEY_STATE_PRESSED, true, KEY_STATE_HELD},
        {KEY_STATE_PRESSED, false, KEY_STATE_RELEASED},
        {KEY_STATE_HELD, true, KEY_STATE_HELD},
        {KEY_STATE_HELD, false, KEY_STATE_RELEASED},
        {KEY_STATE_RELEASED, false, KEY_STATE_UP},
        {KEY_STATE_RELEASED, true, KEY_STATE_HELD}, // down again right after a release: held
    };
    headless_reset();
    for (const Case& c : cases) {
        headless_set_key(KEY_SPACE, c.down);
        // poll_key overwrites the state it is given, so each case starts from its own copy, not
        // from the last result.
        KeyState state = c.before;
        poll_key(KEY_SPACE, &state);
        EXPECT_EQ(state, c.after) << "from " << c.before << (c.down ? " down" : " up");
    }
    // The last case sets Space down, which must not carry over into later tests.
    headless_reset();
}
