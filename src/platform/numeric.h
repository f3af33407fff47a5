// Number conversions shared by the drawing and the game: floats truncated toward zero into
// ints, and 32-bit sums that wrap instead of overflowing.
#pragma once

#include <cstdint>

// Truncation toward zero. Values beyond the int range (a shot that has flown for months, a
// velocity from a stage file) saturate at the range's ends; NaN gives 0.
inline int32_t trunc_to_int(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return (int32_t)value;
}

// Enemy positions and clocks come from stage files and are never limited, so they wrap
// around the 32-bit range rather than overflow.
inline int32_t wrap_add(int32_t a, int32_t b) {
    return (int32_t)((uint32_t)a + (uint32_t)b);
}
