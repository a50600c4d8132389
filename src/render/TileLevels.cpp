#include "render/TileLevels.h"

#include <algorithm>
#include <cstring>

namespace {

// One texel from four: alpha is their mean, colour their alpha-weighted mean, so that
// transparent texels lend no colour (a half-covered texel keeps the paint's colour instead
// of darkening towards the transparent black beside it). Rounded to nearest.
void mergeFour(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, const uint8_t* p3,
               uint8_t* out) {
    const unsigned a0 = p0[3], a1 = p1[3], a2 = p2[3], a3 = p3[3];
    if (a0 == a1 && a1 == a2 && a2 == a3) {
        for (int i = 0; i < 4; ++i)
            out[i] = uint8_t((p0[i] + p1[i] + p2[i] + p3[i] + 2) >> 2);
        return;
    }
    const unsigned sum = a0 + a1 + a2 + a3;
    for (int i = 0; i < 3; ++i)
        out[i] = uint8_t((p0[i] * a0 + p1[i] * a1 + p2[i] * a2 + p3[i] * a3 + sum / 2) / sum);
    out[3] = uint8_t((sum + 2) >> 2);
}

// The four bytes of a texel in 16-bit lanes, and back.
uint64_t spread(uint32_t p) {
    uint64_t v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}
uint32_t gather(uint64_t v) {
    v = (v | v >> 8) & 0x0000FFFF0000FFFFull;
    return uint32_t(v | v >> 16);
}

// `count` texels from two full rows of 2 * count texels: the plain rounded mean of all four
// bytes at once (lanes of at most 4 x 255 + 2 never carry into each other), then mergeFour
// again where the alphas differ (nowhere in an opaque tile).
void mergeRows(const uint8_t* top, const uint8_t* bottom, int count, uint8_t* out) {
    for (int x = 0; x < count; ++x) {
        uint32_t p[4];
        std::memcpy(p, top + x * 8, 8);
        std::memcpy(p + 2, bottom + x * 8, 8);
        const uint64_t sum =
            spread(p[0]) + spread(p[1]) + spread(p[2]) + spread(p[3]) + 0x0002000200020002ull;
        const uint32_t mean = gather((sum >> 2) & 0x00FF00FF00FF00FFull);
        if ((p[0] ^ p[1]) >> 24 || (p[0] ^ p[2]) >> 24 || (p[0] ^ p[3]) >> 24)
            mergeFour(top + x * 8, top + x * 8 + 4, bottom + x * 8, bottom + x * 8 + 4,
                      out + x * 4);
        else
            std::memcpy(out + x * 4, &mean, 4);
    }
}

} // namespace

void TileLevels::Build(const uint8_t* rgba, int rowPixels, int width, int height) {
    width = std::clamp(width, 1, 256);
    height = std::clamp(height, 1, 256);
    const size_t stride = size_t(rowPixels) * 4;
    // Level 1 from the tile itself, with reads past the content clamped to its last pixel.
    uint8_t* out = texels_.data() + Offset(1);
    if (width == 256 && height == 256) {
        for (int y = 0; y < 128; ++y, out += 128 * 4)
            mergeRows(rgba + size_t(2 * y) * stride, rgba + size_t(2 * y + 1) * stride, 128, out);
    } else
        for (int y = 0; y < 128; ++y) {
            const uint8_t* top = rgba + size_t(std::min(2 * y, height - 1)) * stride;
            const uint8_t* bottom = rgba + size_t(std::min(2 * y + 1, height - 1)) * stride;
            for (int x = 0; x < 128; ++x, out += 4) {
                const size_t left = size_t(std::min(2 * x, width - 1)) * 4;
                const size_t right = size_t(std::min(2 * x + 1, width - 1)) * 4;
                mergeFour(top + left, top + right, bottom + left, bottom + right, out);
            }
        }
    for (int level = 2; level <= Count; ++level) {
        const int side = Side(level);
        const size_t above = size_t(side) * 2 * 4;
        const uint8_t* in = texels_.data() + Offset(level - 1);
        out = texels_.data() + Offset(level);
        for (int y = 0; y < side; ++y, out += size_t(side) * 4) {
            const uint8_t* top = in + size_t(2 * y) * above;
            mergeRows(top, top + above, side, out);
        }
    }
}
