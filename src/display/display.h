// The display: the 640x480 8-bit back buffer and screen, the sprite table, the palette and the
// drawing primitives. Every drawing call goes into the back buffer; present_frame shows it.
#pragma once

#include "media/rgb.h"
#include "media/screen_size.h"

#include <cstdint>
#include <string>

struct PlatformSurface;

struct SpriteSlot {
    PlatformSurface* surface; // null while the slot is empty
    char path[256];           // path of the last successful load, for reloading after a loss
    uint32_t width;
    uint32_t height;
    int32_t pitch;
    uint32_t color_key; // 0x00BBGGRR; always magenta here
};

constexpr int SPRITE_SLOTS = 100;
extern SpriteSlot g_sprites[SPRITE_SLOTS];

// Pixel value clear_back_buffer fills with; its low 8 bits pick the palette entry.
extern uint32_t g_fill_value;

// Whether the frames are seen. A host that shows and saves none (the solver, the simulator
// without frames) clears it before the first tick; the tasks then skip their drawing, while
// whatever a drawing step changes in the game (the camera, the goal's turn) still changes.
extern bool g_draw_frames;
// Whether a drawn frame is presented. The headless simulator saves its frames from the back
// buffer and shows none, so it clears this; the game and the replay viewer present every one.
extern bool g_present_frames;

bool display_init();
void present_frame();
void display_shutdown();

bool load_sprite(SpriteSlot* slot, const char* path);
void release_sprite(SpriteSlot* slot);
void set_color_key(SpriteSlot* slot, uint32_t colour);
uint32_t color_to_pixel(PlatformSurface* surface, uint32_t colour);
bool load_palette(const char* path);
void set_palette_entry(int index, int red, int green, int blue);

void clear_back_buffer();
void blit_sprite(int x, int y, SpriteSlot* slot, int left, int top, int right, int bottom);
// columns x rows copies of the slot's w x h top-left rectangle edge to edge from (x, y): the
// same as a blit_sprite of each copy, column by column, each column from the top.
void blit_sprite_grid(int x, int y, SpriteSlot* slot, int w, int h, int columns, int rows);
void blit_scaled(int x, int y, SpriteSlot* slot, float scale_x, float scale_y, int left, int top,
                 int right, int bottom);
void draw_text(int x, int y, const char* text, SpriteSlot* slot);
void draw_number(int x, int y, int digit_width, int digit_height, int digits, int value,
                 SpriteSlot* slot);

// For the shell's pause plate, tools and tests: the back buffer's pixels (palette indices, *pitch
// bytes a row; null while the display is closed), a live palette entry, and a screenshot of the
// back buffer through the live palette as an 8-bit PNG file, replacing the file whole (false
// with the reason in *error when closed or not written).
uint8_t* back_buffer_pixels(int32_t* pitch);
// The shell's notices and timer: drawn by draw (null for none) over each frame as it is
// presented, on the screen's copy of the frame, never into the back buffer. A host that saves
// its frames from the back buffer (the simulator's --timer) asks for them there instead, after
// the tick.
using FrameOverlay = void (*)(uint8_t* pixels, int32_t pitch);
void set_frame_overlay(FrameOverlay draw);
void draw_overlay_into_back_buffer();
// For an overlay: a keyed copy of the slot's rectangle onto a 640x480 picture of palette
// indices; a copy that does not fit the picture wholly is left out. With a tint (0 to 255)
// every light pixel it copies takes that palette index instead: the font's letters in a colour,
// their dark rim kept.
void blit_sprite_onto(uint8_t* pixels, int32_t pitch, int x, int y, const SpriteSlot* slot,
                      int left, int top, int right, int bottom, int tint = -1);
Rgb display_palette_entry(int index);
// The palette file's entry nearest a colour, for what an overlay draws in a colour of its own.
uint8_t palette_index_near(Rgb colour);
bool save_back_buffer_png(const char* path, std::string* error);
