/*
 * Lays out the strips the picture is rendered in and copies each read-back strip into the picture.
 * Strip origins lie StripWidth apart across the picture and a surface height apart down it. Each
 * copy turns the bottom-up rows top-down and turns RGB into the picture's BGR.
 */
#include "photo/PictureStrips.h"

#include <algorithm>
#include <cstring>

std::vector<PictureStrip> PictureStrips(int32_t photoWidth, int32_t photoHeight,
                                        int32_t surfaceHeight) {
    std::vector<PictureStrip> strips;
    if (photoWidth <= 0 || photoHeight <= 0 || surfaceHeight <= 0) return strips;
    // The bound is inclusive, so it also covers a partial last strip. For width 511, i runs 0..2
    // and x is 0, 255 and 510, all kept; for width 510 the strip at x = 510 is skipped below.
    for (int32_t i = 0; i <= photoWidth / StripWidth; ++i)
        for (int32_t j = 0; j <= photoHeight / surfaceHeight; ++j) {
            const int32_t x = StripWidth * i, y = surfaceHeight * j;
            if (x >= photoWidth || y >= photoHeight) continue;
            // Panning left by StripLeft puts photo column x at panel column 32; for x = 255 the
            // pan is 223.
            strips.push_back({x - StripLeft, y, x, y});
        }
    return strips;
}

void CopyStrip(const uint8_t* rgbBottomUp, int32_t height, Bitmap24& picture, int32_t destX,
               int32_t destY) {
    // The last strip is clipped: at destX 510 in a 511-wide picture only one column is copied.
    const int32_t x0 = std::max(destX, 0), x1 = std::min(destX + StripWidth, picture.Width);
    if (x0 >= x1) return;
    for (int32_t k = 0; k < height; ++k) {
        // Read-back row k = 0 is the strip's bottom row, so it lands at destY + height - 1.
        const int32_t y = destY + height - 1 - k;
        if (y < 0 || y >= picture.Height) continue;
        // Rows are StripRowBytes apart: 255 * 3 = 765 bytes, padded to 768.
        const uint8_t* src = rgbBottomUp + size_t(k) * StripRowBytes + size_t(x0 - destX) * 3;
        uint8_t* dst = picture.Bgr.data() + (size_t(y) * picture.Width + x0) * 3;
        for (int32_t x = x0; x < x1; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
}

void CopyStripRgba(const uint8_t* rgbaBottomUp, int32_t height, Bitmap24& picture, int32_t destX,
                   int32_t destY, int32_t firstColumn, int32_t columns) {
    // The clamps keep the columns inside one strip; firstColumn 250 with columns 10 copies 5.
    firstColumn = std::clamp(firstColumn, 0, StripWidth);
    columns = std::clamp(columns, 0, StripWidth - firstColumn);
    const int32_t x0 = std::max(destX + firstColumn, 0),
                  x1 = std::min(destX + firstColumn + columns, picture.Width);
    if (x0 >= x1) return;
    for (int32_t k = 0; k < height; ++k) {
        const int32_t y = destY + height - 1 - k;
        if (y < 0 || y >= picture.Height) continue;
        const uint8_t* src = rgbaBottomUp + (size_t(k) * StripWidth + size_t(x0 - destX)) * 4;
        uint8_t* dst = picture.Bgr.data() + (size_t(y) * picture.Width + x0) * 3;
        // A word in, a word out: the byte-swapped RGBA word is B, G, R and a spare byte
        // that the next pixel overwrites; the last pixel is written bytewise.
        for (int32_t x = x0; x < x1 - 1; ++x, src += 4, dst += 3) {
            uint32_t rgba;
            std::memcpy(&rgba, src, 4);
            // Little-endian bytes R, G, B, A load as A<<24 | B<<16 | G<<8 | R. The swap and shift
            // give R<<16 | G<<8 | B, which is stored as B, G, R, 0.
            const uint32_t bgr = __builtin_bswap32(rgba) >> 8;
            std::memcpy(dst, &bgr, 4);
        }
        // After the loop src and dst point at column x1 - 1; when only one column is copied, the
        // loop does not run and this writes it.
        dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
    }
}
