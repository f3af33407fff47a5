#include "platform/whole_file.h"

#include <cerrno>

WholeFileRead read_rest_of_file(FILE* file, std::string* text, int* error_number,
                                size_t max_bytes) {
    text->clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (n > max_bytes - text->size()) return WHOLE_FILE_TOO_LARGE;
        text->append(buffer, n);
    }
    if (std::ferror(file)) {
        *error_number = errno;
        return WHOLE_FILE_UNREADABLE;
    }
    return WHOLE_FILE_OK;
}

WholeFileRead read_whole_file(const char* path, std::string* text, int* error_number,
                              size_t max_bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        *error_number = errno;
        return WHOLE_FILE_UNREADABLE;
    }
    const WholeFileRead result = read_rest_of_file(file, text, error_number, max_bytes);
    std::fclose(file);
    return result;
}

bool write_whole_file(const char* path, std::string_view bytes, int* error_number) {
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        *error_number = errno;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok) *error_number = errno;
    if (std::fclose(file) != 0 && ok) {
        *error_number = errno;
        ok = false;
    }
    return ok;
}
