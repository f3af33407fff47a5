/*
 * Holds one pending cause line and whether it was already reported; a new line overwrites the old,
 * and taking it clears both.
 */
#include "platform/platform.h"

#include <cstdarg>

namespace {
std::string g_cause;
bool g_on_stderr;
} // namespace

void platform_set_cause(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut off to leave room for the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_cause = line;
    g_on_stderr = false;
}

void platform_set_reported_cause(const std::string& line) {
    g_cause = line;
    g_on_stderr = true;
}

std::string platform_take_cause(bool* on_stderr) {
    if (on_stderr) *on_stderr = g_on_stderr;
    std::string cause;
    cause.swap(g_cause);
    g_on_stderr = false;
    return cause;
}
