// The title's menu, drawn by the shell below the title's picture, over the shown frame only:
// PLAY (the game, as Space has always started it), PRACTICE (a reached stage picked with
// Left/Right, with its best and medal; Space plays it), RECORDS (the records table with the
// medals and the sum of best; Escape or a pad's Back returns) and the set of stages when there
// is more than one to choose. Up/Down move, Space chooses; PLAY is where it starts, so a Space
// at the title still starts the game at once. The entries are one table (title_menu.cpp): an
// entry is one row of it.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether the menu is offered: by a run that keeps the records of whole games (not a replay, a
// practice from the command line or a hub's stage). The menu starts on PLAY.
void title_menu_start(bool offered);
bool title_menu_shown(); // offered, and the game waits on its title

// The tick's input while the game waits on its title, before the game sees it: Up and Down
// move, Space chooses; what the menu takes (and a Space held after it) never reaches the game.
void title_menu_input(TickInput* input);
// Left or Right on the title: the chosen entry's own step (the practice stage, the set).
void title_menu_step(int direction);
// Escape or a pad's Back: the records page closed; false when none was open.
bool title_menu_back();

// The lines the menu shows now, and the line chosen; the records page's lines while it is open.
std::vector<std::string> title_menu_lines(int* chosen);
void draw_title_menu(uint8_t* pixels, int32_t pitch);
