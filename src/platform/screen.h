// The screen: shows the 640x480 picture of palette indices on the game's window, scaled up with
// square pixels. Each backend provides it; the display opens it once the window exists.
#pragma once

#include "media/screen_size.h"

#include <cstdint>

struct PlatformSurface;

// How far screen_open got; each failure names the step that failed.
enum ScreenResult : int {
    SCREEN_OPEN = 0,
    SCREEN_NO_DEVICE,      // no renderer at all
    SCREEN_NO_FULL_SCREEN, // the window cannot cover the desktop
    SCREEN_NO_SCALING,     // the 640x480 picture cannot be scaled to the window
    SCREEN_NO_PICTURE,     // no picture (texture) of 640x480 to show the frames in
};

// Opens the screen on the game's window. A failure keeps what was set up until screen_close.
ScreenResult screen_open();
// Shows a 640x480 surface through a 256-entry lookup of 0x00RRGGBB colours, without waiting
// for the vertical blank. Does nothing while the screen is not open.
void screen_present(const PlatformSurface* picture, const uint32_t lookup[256]);
// Closes whatever screen_open set up; the desktop is left as it was. Harmless when not open.
void screen_close();
