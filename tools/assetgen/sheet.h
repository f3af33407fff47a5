// The contact sheet: four mock screens of the game (title, stage intro, countdown, play) put
// together from the pictures as the game draws them, then every picture on its own.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

struct Picture {
    std::string name;
    Canvas canvas;
};

Canvas contact_sheet(const std::vector<Picture>& pictures);
