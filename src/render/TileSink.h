#pragma once

#include <cstdint>

class TileLevels;

// Where a drawing buffer sends its tiles. The GL side implements it; the buffer itself stays
// free of GL so that pixel work runs headless.
class TileSink {
public:
    virtual ~TileSink() = default;
    // A new 256x256 RGBA texture holding the pixels whose top left is `rgba` (rows top-down,
    // consecutive rows `rowPixels` pixels apart).
    virtual uint32_t CreateTile(const uint8_t* rgba, int rowPixels) = 0;
    // Replace the whole content of an existing tile texture, same layout as CreateTile.
    virtual void UpdateTile(uint32_t texture, const uint8_t* rgba, int rowPixels) = 0;
    // Replaces the reduced levels of a tile texture, sampled below 1:1. A sink that never
    // draws reduced may ignore them.
    virtual void UpdateTileLevels(uint32_t texture, const TileLevels& levels) {
        (void)texture;
        (void)levels;
    }
    // Frees a texture made by CreateTile.
    virtual void DeleteTile(uint32_t texture) = 0;
    // A 256x256 texture whose every pixel is the word `value` (red lowest), shared by every
    // tile of that one colour and never changed, reduced levels included; 0 when the sink keeps no
    // more such tiles.
    virtual uint32_t UniformTile(uint32_t value) = 0;
};
