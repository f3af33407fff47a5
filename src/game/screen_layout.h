// Where the HUD, the banners, the continue prompt and the stage intro draw on the screen: the
// top-left corner of each label, number and line of text.
#pragma once

struct ScreenPoint {
    int x, y;
};

// The HUD during play, and under every banner.
constexpr ScreenPoint TIME_LABEL_AT = {410, 400};
constexpr ScreenPoint TIME_DIGITS_AT = {480, 426}; // three digits
constexpr ScreenPoint LIVES_LABEL_AT = {0, 435};
constexpr ScreenPoint LIVES_DIGITS_AT = {100, 424}; // one digit, or two from ten on

// Lines of text centred across the screen: a banner's word or the continue prompt's question,
// and the prompt's count below it.
constexpr int BANNER_Y = 255;
constexpr int COUNT_Y = 300;

// The stage intro: the label panel, the stage number on it (two digits start further left),
// the time limit and the loading line.
constexpr ScreenPoint INTRO_PANEL_AT = {137, 177};
constexpr ScreenPoint INTRO_STAGE_AT = {337, 183};
constexpr ScreenPoint INTRO_STAGE_TWO_DIGITS_AT = {325, 183};
constexpr ScreenPoint INTRO_TIME_LIMIT_AT = {300, 248};
constexpr ScreenPoint LOADING_AT = {320, 430};
