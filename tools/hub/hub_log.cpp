/*
 * Prints prefixed lines to standard error, one thread at a time under one mutex.
 */
#include "hub_log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_said;
} // namespace

void hub_say(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_said);
    std::fprintf(stderr, "skyframe-hub: %s\n", line.c_str());
    std::fflush(stderr);
}
