#pragma once

#include <cmath>
#include <cstdint>

// The view's two ways from a real coordinate to a whole one.
inline int32_t trunc32(double v) {
    return static_cast<int32_t>(std::trunc(v));
}
// Halves go to the even neighbour (the default rounding mode).
inline int32_t round32(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}
