/*
 * Keeps one callback for message boxes; registering another replaces it, and an empty one is
 * skipped.
 */
#include "platform/platform.h"

namespace {
MessageBoxWatcher g_watcher;
} // namespace

void platform_watch_message_boxes(MessageBoxWatcher watcher) {
    g_watcher = watcher;
}

void platform_tell_box_watcher(const char* text, const char* caption) {
    if (g_watcher) g_watcher(text, caption);
}
