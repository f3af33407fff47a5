// Where the 640x480 picture sits on an output of any size, in each of the two scalings.
#pragma once

// The picture's rectangle on the output, and the whole multiple it is enlarged by with nearest
// neighbour before it is brought to that rectangle's size. The rectangle may reach past the
// output (a whole multiple on an output smaller than the picture), centred all the same.
struct ScaledBox {
    int x, y, w, h;
    int multiple;
};

// Sharp: the largest 4:3 rectangle, centred; the multiple is the smallest that reaches its
// height.
ScaledBox sharp_box(int output_w, int output_h);
// Integer: the largest whole multiple of the picture that fits (at least 1), centred, as the
// renderer's integer logical size places it.
ScaledBox integer_box(int output_w, int output_h);
