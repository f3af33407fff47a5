// A picture of a loaded stage's whole map.
#pragma once

#include <string>

struct Task;

// Every tile at 48 px over the tiled background, the enemies at their boxes, the balloon in
// its frame at the player's position, and rings around the start, the goal and the one-up,
// through the live palette, as an 8-bit PNG file. False with the reason in *error.
bool save_map_picture(const char* path, Task* root, std::string* error);
