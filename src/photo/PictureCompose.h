#pragma once

#include "photo/Bitmap24.h"

#include <cstdint>

class TBuffor_Rysowania;

// The passes of the finished picture at 1:1 outside the veil groups, in their order: the
// photo, the lacquer at `lacquerAlpha`, the photo again (its alpha is the inverse of the
// selection) and the tint at `tintAlpha`, each blended source-alpha over as the GL frame
// does, with its arithmetic byte for byte: a layer pixel's alpha is scaled by its level
// rounded to nearest, and each blend term is rounded as the software rasteriser rounds it.
// Writes the whole of `picture` (its Width and Height, Bgr sized to them); elements are not
// drawn. Rows are shared out among `threads` threads.
void ComposeLayerPasses(const TBuffor_Rysowania& photo, const TBuffor_Rysowania& lacquer,
                        uint8_t lacquerAlpha, const TBuffor_Rysowania& tint, uint8_t tintAlpha,
                        Bitmap24& picture, int threads = 1);

// One blend of a source byte `s` with alpha `a` over a destination byte `d`.
inline uint32_t BlendOver(uint32_t s, uint32_t d, uint32_t a) {
    // x * y / 255 as the rasteriser's blend stage computes it.
    auto scaled = [](uint32_t x, uint32_t y) {
        const uint32_t t = x * y;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    const uint32_t sum = scaled(s, a) + scaled(d, 255 - a);
    return sum > 255 ? 255 : sum;
}

// A texel's alpha scaled by a level (the vertex colour's alpha), rounded to nearest.
inline uint32_t ScaledAlpha(uint32_t alpha, uint32_t level) {
    const uint32_t t = alpha * level + 128;
    return (t + (t >> 8)) >> 8;
}
