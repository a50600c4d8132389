#include "render/TileLevels.h"

#include <algorithm>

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

// `count` texels from two full rows of 2 * count texels: the plain mean first, in a loop the
// compiler vectorises, then mergeFour again where the alphas differ (nowhere in an opaque
// tile).
void mergeRows(const uint8_t* top, const uint8_t* bottom, int count, uint8_t* out) {
    for (int x = 0; x < count * 4; ++x) {
        const int i = (x & ~3) * 2 + (x & 3);
        out[x] = uint8_t((top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2) >> 2);
    }
    for (int x = 0; x < count; ++x) {
        const uint8_t* t = top + x * 8;
        const uint8_t* b = bottom + x * 8;
        if (t[3] != t[7] || t[3] != b[3] || t[3] != b[7])
            mergeFour(t, t + 4, b, b + 4, out + x * 4);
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
