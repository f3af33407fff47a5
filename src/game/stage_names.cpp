/*
 * Turns a stage's number into its names and a file name back into the number, from the same
 * constants.
 */
#include "game/stage_names.h"

#include <cstdio>
#include <cstring>

std::string stage_name(int stage) {
    char number[16];
    // The width is only a minimum: 100 gives "stage100", whose file name stage_file_number
    // refuses.
    std::snprintf(number, sizeof number, "%0*d", (int)STAGE_NUMBER_DIGITS, stage);
    return STAGE_NAME_PREFIX + std::string(number);
}

std::string stage_file_name(int stage) {
    return stage_name(stage) + STAGE_FILE_SUFFIX;
}

int stage_file_number(const std::string& name) {
    const size_t prefix = std::strlen(STAGE_NAME_PREFIX), suffix = std::strlen(STAGE_FILE_SUFFIX);
    // The length goes first: it keeps compare's start and the digit indexes below inside the name.
    if (name.size() != prefix + STAGE_NUMBER_DIGITS + suffix ||
        name.rfind(STAGE_NAME_PREFIX, 0) != 0 ||
        name.compare(prefix + STAGE_NUMBER_DIGITS, suffix, STAGE_FILE_SUFFIX) != 0)
        return -1;
    int number = 0;
    for (size_t i = prefix; i < prefix + STAGE_NUMBER_DIGITS; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}
