#pragma once

#include <cstdint>

// The tiled drawing buffer: 2049x2049 RGBA pixels mirrored into 8x8 GL tiles.
// (Operations land with the rendering work.)
class TBuffor_Rysowania {
public:
    static constexpr int Side = 2049;
    int32_t Width = 2047;
    int32_t Height = 2047;
};
