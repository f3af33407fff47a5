// Every picture of the game, each drawn by its own function.
#pragma once

#include "canvas.h"

// Tiles and enemies (tiles.cpp).
Canvas draw_back();   // 40x40 background pattern
Canvas draw_block();  // 48x48 stone block
Canvas draw_needle(); // 48x48 spiked mine
Canvas draw_one_up(); // 48x48 green balloon
Canvas draw_goal();   // 48x240: five frames of the turning star
Canvas draw_iblock(); // 240x240 grid of moving-block cells
Canvas draw_turret(); // 144x144 grid of turret cells

// The player (player_art.cpp).
Canvas draw_frame();   // 192x432: 36 aims
Canvas draw_balloon(); // 40x136: intact and two burst stages
Canvas draw_shot();    // 8x8

// Letters, digits and labels (text_art.cpp).
Canvas draw_font();        // 300x120 glyph font
Canvas draw_digits();      // 400x54 digit strip
Canvas draw_stage_label(); // 380x126
Canvas draw_time_label();  // 230x80
Canvas draw_lives_label(); // 100x45
Canvas draw_ready();       // 227x120
Canvas draw_title();       // 295x41
Canvas draw_start();       // 232x100
Canvas draw_version();     // 114x27
Canvas draw_cursor();      // 16x16

// The title backdrop, 320x240 (backdrop.cpp).
Canvas draw_back_top();

// Every palette entry once, 16x16 (palette.bmp's pixels).
Canvas draw_palette_swatch();
// The icon, size x size (32 for the window, 16 for the smallest desktop icon) in at most 16
// colours.
Canvas draw_icon(int size);
