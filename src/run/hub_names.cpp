/*
 * Writes the hub's name for a shipped stage and checks the form of a hex id.
 */
#include "run/hub_names.h"

#include <cstdio>

std::string hub_shipped_name(int stage) {
    // Room for the prefix's 8 characters, the longest int's 11 and the ending null.
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d", HUB_SHIPPED_PREFIX, stage);
    return name;
}

bool is_hex_id(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
