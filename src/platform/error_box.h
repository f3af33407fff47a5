// The message box the display and the sound device show when they fail, owned by the game's
// window, under the caption "エラー発生".
#pragma once

#include "platform/platform.h"

// Shows the text; always false, so a failing step can return it.
inline bool error_box(const char* text) {
    platform_message_box(text, "エラー発生", true);
    return false;
}
