// Shared state of the SDL2 backend's pieces (window, display, sound).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>

// The game's window, or null before platform_window_create and after platform_window_destroy.
SDL_Window* sdl_window();

// The moment the clock reads tick: platform_clock counts whole milliseconds of this
// clock, so a wait can end right as a tick falls due instead of up to a millisecond later.
std::chrono::steady_clock::time_point sdl_time_of_tick(uint32_t tick);

// While the game is paused the sound device stands still too: the voices keep their places
// (a looping warning does not sound on through the pause) and go on from there.
void sdl_audio_pause(bool paused);

// The window's event pump calls this when the renderer reports SDL_RENDER_TARGETS_RESET
// (device_reset false) or SDL_RENDER_DEVICE_RESET (true): every surface is lost at once, and
// after a device reset the screen's texture is made again before the next present.
void sdl_display_reset(bool device_reset);

// The process around the window (sdl_process.cpp).
// Starts SDL's video with a driver that shows a window to a person (x11, wayland or kmsdrm)
// unless SDL_VIDEODRIVER names one; false, after a line on standard error saying why, when
// there is no display to open a window on. From then on SIGHUP ends the game as SIGTERM does.
bool sdl_start_video();
// Every child of the game (SDL shows its message boxes from one) dies with it, even when the
// game is killed outright.
void sdl_children_die_with_the_game();
// While a message box is up SDL's event loop does not run, so SIGTERM and SIGINT end the game
// at once instead of queueing a quit nobody reads; the box's process goes with it.
void sdl_box_signals_end_the_game(bool box_up);
// In a build with AddressSanitizer: keeps the OpenGL driver that SDL loaded in memory to the
// end, so that LeakSanitizer can still name the library of the blocks it leaves (and the
// suppressions for system libraries apply). Does nothing in other builds.
void sdl_keep_gl_driver_for_leak_reports();
