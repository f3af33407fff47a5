#include "platform/platform.h"

#include <gtest/gtest.h>

// Runs with SDL's dummy video driver: the window opens and closes, and its destruction ends the
// event stream with the quit event.
TEST(SdlBackend, WindowOpensAndCloses) {
    ASSERT_TRUE(platform_window_create("skyframe"));
    platform_post_close();
    PlatformEvent e{};
    bool closed = false;
    while (platform_poll_event(&e))
        if (e.kind == PLATFORM_EVENT_CLOSE) closed = true;
    EXPECT_TRUE(closed);
    platform_window_destroy();
    bool quit = false;
    while (platform_poll_event(&e))
        if (e.kind == PLATFORM_EVENT_QUIT) quit = true;
    EXPECT_TRUE(quit);
}
