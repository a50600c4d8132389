#pragma once

#include <cstdint>

// Where a drawing buffer sends its tiles. The GL side implements it; the buffer itself stays
// free of GL so that pixel work runs headless.
class TileSink {
public:
    virtual ~TileSink() = default;
    // A new 256x256 RGBA texture holding `rgba` (rows top-down, 1024 bytes each).
    virtual uint32_t CreateTile(const uint8_t* rgba) = 0;
    // Replace the whole content of an existing tile texture with the 256x256 pixels whose top
    // left is `rgba`; consecutive rows lie `rowPixels` pixels apart.
    virtual void UpdateTile(uint32_t texture, const uint8_t* rgba, int rowPixels) = 0;
};
