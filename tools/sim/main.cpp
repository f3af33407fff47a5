// skyframe-sim: the game run headless from a key script. With --window the same command line
// goes to the replay viewer, skyframe-sim-window, which sits beside this program.
#include "headless_host.h"
#include "platform/standard_descriptors.h"
#include "sim_run.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool asks_for_window(int argc, char** argv) {
    SimOptions options;
    std::string error;
    return parse_sim_options(argc, argv, &options, &error) == SIM_PARSE_RUN && options.window;
}

std::string viewer_path() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "skyframe-sim-window";
    std::string path(self, (size_t)n);
    return path.substr(0, path.rfind('/') + 1) + "skyframe-sim-window";
}

} // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    if (asks_for_window(argc, argv)) {
        std::string viewer = viewer_path();
        execv(viewer.c_str(), argv);
        std::fprintf(stderr, "skyframe-sim: cannot start the replay viewer %s: %s\n",
                     viewer.c_str(), std::strerror(errno));
        return SIM_EXIT_ERROR;
    }
    return sim_main(argc, argv, g_headless_host);
}
