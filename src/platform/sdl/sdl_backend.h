// Shared state of the SDL2 backend's pieces (window, display, sound).
#pragma once

#include <SDL.h>

// The game's window, or null before platform_window_create and after platform_window_destroy.
SDL_Window* sdl_window();
