// The aim line players can turn on (aim = on, A while paused): dots from the frame's nozzle
// along the way a shot would fly, as far as it carries. Drawn over the picture as it is shown;
// it shows where a shot goes and changes nothing of the play.
#pragma once

#include <cstdint>

// Draws the line of the stage in play, when there is one, over a 640x480 picture of palette
// indices.
void draw_aim_line(uint8_t* pixels, int32_t pitch);
