/*
 * Turns data paths into native ones, opens or examines the files behind them, and prints load
 * problems on standard error. Opening, stamping and reporting all go through native_data_path, so
 * the stage folder set at that moment decides both the file and the name shown. Names already
 * reported stay in a fixed table until forget_load_failures empties it.
 */
#include "platform/data_file.h"

#include "platform/platform.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The game loads about forty files; a run that fails on more than this many stops reporting.
constexpr int MAX_REPORTED = 256;
std::string g_reported[MAX_REPORTED];
int g_reported_count;
std::string g_stage_folder;
constexpr char STAGE_PREFIX[] = "stage/";
} // namespace

std::string native_data_path(const char* path) {
    std::string native(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    // The prefix holds a slash, so backslashes are turned first. With the folder packs/a,
    // stage\stage01.std becomes packs/a/stage01.std: sizeof counts the closing NUL, hence the 1
    // taken off.
    if (!g_stage_folder.empty() && native.rfind(STAGE_PREFIX, 0) == 0)
        return g_stage_folder + "/" + native.substr(sizeof STAGE_PREFIX - 1);
    return native;
}

void set_stage_folder(const std::string& folder) {
    g_stage_folder = folder;
}

const std::string& stage_folder() {
    return g_stage_folder;
}

FILE* open_data_file(const char* path, std::string* why) {
    WholeFileRead outcome;
    const int fd =
        open_regular_file(native_data_path(path).c_str(), DATA_FILE_MAX_BYTES, &outcome, why);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        *why = std::string("cannot open: ") + std::strerror(errno);
        // A failed fdopen leaves the descriptor with us; errno is read first, as close may change
        // it.
        close(fd);
    }
    return file;
}

bool data_file_stamp(const char* path, FileStamp* stamp) {
    struct stat st;
    if (stat(native_data_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *stamp = stamp_of(st);
    return true;
}

namespace {
void report_once(const std::string& shown, const std::string& why) {
    for (int i = 0; i < g_reported_count; ++i)
        if (g_reported[i] == shown) return;
    if (g_reported_count == MAX_REPORTED) return;
    g_reported[g_reported_count++] = shown;
    std::fprintf(stderr, "skyframe: %s: %s\n", shown.c_str(), why.c_str());
}
} // namespace

// The line is also the cause under a box that follows (a failed sound load shows one), which
// then does not print it again.
void report_load_failure(const char* path, const std::string& why) {
    const std::string shown = native_data_path(path);
    // Set ahead of the duplicate check, so a repeated failure still leaves its cause though no
    // line is printed.
    platform_set_reported_cause(shown + ": " + why);
    report_once(shown, why);
}

void report_load_flaw(const char* path, const std::string& what) {
    report_once(native_data_path(path), what);
}

void forget_load_failures() {
    for (int i = 0; i < g_reported_count; ++i)
        g_reported[i].clear();
    g_reported_count = 0;
}
