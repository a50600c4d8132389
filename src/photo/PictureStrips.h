#pragma once

#include "photo/Bitmap24.h"

#include <cstdint>
#include <vector>

// The finished picture is drawn at zoom 1 in strips 255 pixels wide and a panel high; each
// strip's first photo column lies at panel column 32, where it is read back from.
inline constexpr int32_t StripWidth = 255;
inline constexpr int32_t StripLeft = 32;
// Read-back rows of 255 RGB pixels, padded to GL's default pack alignment of 4.
inline constexpr int32_t StripRowBytes = 768;

struct PictureStrip {
    int32_t ScrollX, ScrollY; // the pan that puts the strip's origin in place
    int32_t DestX, DestY;     // the strip's origin in the picture
};

// Column strips outer, row strips inner. Strips that would lie wholly outside the picture
// are left out: they add nothing to it.
std::vector<PictureStrip> PictureStrips(int32_t photoWidth, int32_t photoHeight,
                                        int32_t surfaceHeight);

// Copies `height` read-back rows (bottom row first, RGB, StripRowBytes apart, 255 pixels
// each) into `picture` at (destX, destY), top row first and in BGR. Clipped to the picture.
void CopyStrip(const uint8_t* rgbBottomUp, int32_t height, Bitmap24& picture, int32_t destX,
               int32_t destY);
// The same from rows of 255 RGBA pixels, StripWidth * 4 bytes apart: the framebuffer's own
// layout, which GL reads back without converting. Only `columns` columns from `firstColumn`
// on are copied.
void CopyStripRgba(const uint8_t* rgbaBottomUp, int32_t height, Bitmap24& picture, int32_t destX,
                   int32_t destY, int32_t firstColumn = 0, int32_t columns = StripWidth);
