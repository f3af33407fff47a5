/*
 * Gives the fuzz targets real files to load and opens the headless devices. The scratch folder is
 * made on first use, and its removal is registered at that moment, so it happens once, at normal
 * exit.
 */
#include "fuzz_files.h"

#include "display/display.h"
#include "sound/sound.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
std::string g_dir;

void remove_scratch() {
    std::error_code ec;
    // With an error_code a failed removal is ignored instead of throwing during exit.
    std::filesystem::remove_all(g_dir, ec);
}
} // namespace

const std::string& fuzz_scratch_dir() {
    if (g_dir.empty()) {
        char name[] = "/tmp/skyframe-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        g_dir = name;
        std::atexit(remove_scratch);
    }
    return g_dir;
}

std::string fuzz_write_input(const char* name, const uint8_t* data, size_t size) {
    const std::string path = fuzz_scratch_dir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // An empty input skips the write and still leaves an empty file.
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

void fuzz_open_devices() {
    static bool open = false;
    if (open) return;
    // Neither can fail on the headless backend.
    if (!display_init() || !sound_init()) std::abort();
    open = true;
}
