/*
 * Finds the running program's file and, from it, the data folder to make current.
 */
#include "shell/data_dir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string executable_path(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

bool enter_data_dir(const char* exe_path) {
    std::error_code ec;
    if (fs::is_directory("bmp", ec)) return true;
    // Links are resolved first, so the prefix comes from the real file's place: /usr/bin/skyframe
    // goes up twice to /usr.
    fs::path exe = fs::weakly_canonical(fs::path(exe_path), ec);
    const fs::path candidates[] = {
        exe.parent_path().parent_path() / SKYFRAME_INSTALL_DATA_SUBDIR,
        fs::path(SKYFRAME_SOURCE_DATA_DIR),
    };
    // The installed data is tried before the source tree's, and the first with a bmp folder
    // decides, even if entering it fails.
    for (const fs::path& dir : candidates) {
        if (fs::is_directory(dir / "bmp", ec)) {
            fs::current_path(dir, ec);
            return !ec;
        }
    }
    return false;
}
