// The size of the game's picture: the back buffer, the screen and every frame are 640x480.
#pragma once

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
