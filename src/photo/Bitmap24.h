#pragma once

#include <cstdint>
#include <vector>

// A 24-bit picture: rows top-down, each pixel blue, green, red; stride Width * 3, no padding.
struct Bitmap24 {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bgr;
};
