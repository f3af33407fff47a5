#include "run/data_dir.h"

#include "platform/echoed_text.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::string executable_path(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

namespace {

// The first of the game's three folders that dir lacks; null when it has all three.
const char* lacking_folder(const std::string& dir) {
    std::error_code ec;
    const fs::path root(dir);
    for (const char* folder : {"bmp", "sound", "stage"})
        if (!fs::is_directory(root / folder, ec)) return folder;
    return nullptr;
}

// The source folder of the build folder the program at exe sits in: CMake's cache at the top of
// a build folder names it. Empty for an installed copy, which has no cache above it. (A path
// built into the program would keep the build folder's name in every copy of it.)
fs::path source_tree_of(const fs::path& exe) {
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        std::string line;
        while (cache && std::getline(cache, line))
            if (line.rfind(key, 0) == 0) return line.substr(key.size());
        if (dir == dir.parent_path()) break;
    }
    return {};
}
} // namespace

bool is_data_dir(const std::string& dir) {
    return !lacking_folder(dir);
}

std::vector<std::string> data_dir_places(const char* exe_path) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(exe_path), ec);
    std::vector<std::string> places = {
        "./",
        (exe.parent_path().parent_path() / SKYFRAME_INSTALL_DATA_SUBDIR).lexically_normal(),
    };
    // Only a build reads the source tree's data: a package must never depend on the tree it
    // was built from.
    const fs::path source = source_tree_of(exe);
    if (!source.empty()) places.push_back((source / "data").lexically_normal());
    return places;
}

bool enter_first_data_dir(const std::vector<std::string>& dirs, std::string* looked) {
    std::string places;
    for (const std::string& dir : dirs) {
        if (is_data_dir(dir)) {
            std::error_code ec;
            fs::current_path(dir, ec);
            if (!ec) return true;
        }
        places += (places.empty() ? "" : ", ") + dir;
    }
    if (looked) *looked = places;
    return false;
}

bool enter_data_dir(const char* exe_path, std::string* looked) {
    return enter_first_data_dir(data_dir_places(exe_path), looked);
}

std::string missing_data_message(const std::string& looked) {
    return "no game data found in " + printable(looked) + "; reinstall or pass --data DIR";
}

std::string named_data_message(const std::string& dir) {
    std::string why;
    std::error_code ec;
    const fs::path root(dir);
    if (!fs::is_directory(root, ec)) {
        why = fs::exists(root, ec) ? "not a folder" : "no such folder";
    } else if (const char* folder = lacking_folder(dir)) {
        why = std::string("it has no ") + folder + " folder";
    } else {
        // A folder with the data that still cannot be entered (no search permission).
        why = access(dir.c_str(), X_OK) != 0 ? std::strerror(errno) : "cannot enter it";
    }
    return "no game data in " + printable(dir) + ": " + why;
}

DataDirEntry enter_game_data(const std::string& dir, const char* argv0) {
    DataDirEntry entry{};
    if (dir.empty()) {
        std::string looked;
        entry.entered = enter_data_dir(executable_path(argv0).c_str(), &looked);
        if (!entry.entered) entry.message = missing_data_message(looked);
        return entry;
    }
    std::error_code ec;
    entry.lacking = fs::is_directory(dir, ec) ? lacking_folder(dir) : nullptr;
    entry.entered = !entry.lacking && chdir(dir.c_str()) == 0;
    if (!entry.entered) entry.message = named_data_message(dir);
    return entry;
}
