/*
 * Opens files after turning the path's backslashes into slashes.
 */
#include "platform/data_file.h"
#include "platform/platform.h"

FILE* platform_fopen(const char* path, const char* mode) {
    return std::fopen(native_data_path(path).c_str(), mode);
}
