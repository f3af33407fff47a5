// Ending cleanly when the display goes away or none is there, and when the desktop asks the game
// to end while a message box waits for a click.
#include "platform/sdl/sdl_backend.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The exit value of a failed start.
constexpr int EXIT_FAILED = 1;

pid_t g_game_pid;
struct sigaction g_saved_term, g_saved_interrupt;

void die_with_the_game() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have died between the fork and the line above.
    if (getppid() != g_game_pid) _exit(EXIT_FAILED);
}

// Xlib ends the process with exit() after a broken connection: the exit handlers would then
// call SDL_Quit, which spins on the dead connection. This ends it at once instead.
int lost_display(void*) {
    static const char line[] = "skyframe: lost the connection to the display\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    // The system call itself: a sanitizer's _exit would first check the whole heap for leaks.
    syscall(SYS_exit_group, EXIT_FAILED);
    return 0;
}

// Through the loaded Xlib itself, so that the game links no X11 library of its own. The handle
// is kept: Xlib must stay loaded as long as it holds the handler, and so LeakSanitizer still
// knows which library its blocks left at exit come from.
void watch_x11_connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    auto set_io_error_handler = (SetHandler)dlsym(xlib, "XSetIOErrorHandler");
    if (set_io_error_handler) set_io_error_handler(lost_display);
}

// A closed terminal ends the game as the desktop's SIGTERM does: through SDL's own handler for
// that, which turns it into a quit, so the settings are saved on the way out.
void hang_up(int) {
    raise(SIGTERM);
}

void end_by_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

} // namespace

bool sdl_start_video() {
    // A hint of normal priority: SDL_VIDEODRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "skyframe: no display to open a window on (%s)\n", SDL_GetError());
        return false;
    }
    watch_x11_connection();
    struct sigaction hang_up_as_term {};
    hang_up_as_term.sa_handler = hang_up;
    sigemptyset(&hang_up_as_term.sa_mask);
    sigaction(SIGHUP, &hang_up_as_term, nullptr);
    return true;
}

void sdl_children_die_with_the_game() {
    if (g_game_pid) return;
    g_game_pid = getpid();
    pthread_atfork(nullptr, nullptr, die_with_the_game);
}

void sdl_box_signals_end_the_game(bool box_up) {
    if (box_up) {
        struct sigaction end {};
        end.sa_handler = end_by_signal;
        sigemptyset(&end.sa_mask);
        sigaction(SIGTERM, &end, &g_saved_term);
        sigaction(SIGINT, &end, &g_saved_interrupt);
    } else {
        sigaction(SIGTERM, &g_saved_term, nullptr);
        sigaction(SIGINT, &g_saved_interrupt, nullptr);
    }
}

void sdl_keep_gl_driver_for_leak_reports() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const size_t length = name ? std::strlen(name) : 0;
            if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
#endif
}
