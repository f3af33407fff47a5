#include "platform/platform.h"

#include <string>

FILE* platform_fopen(const char* path, const char* mode) {
    std::string native(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    return std::fopen(native.c_str(), mode);
}
