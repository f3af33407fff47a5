// The page's assists (page_assist.cpp): the settings panel sets the speed, the aim line, fire as
// a toggle and the pause plate's words through the module's exported functions.
#pragma once

// Once a frame of play, after its tick: what the page's hints and labels follow.
void web_assist_frame();
