#include "render/TileLevels.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// As mergeRows, four texels at a time: eight texels of each row widened to 16-bit lanes,
// summed down, then across pairs. Where any 2x2 group's alphas differ, the four texels go
// the exact way of mergeRows.
void mergeRowsWide(const uint8_t* top, const uint8_t* bottom, int count, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    // The alpha byte of a group's left texel in each 64-bit half.
    const __m128i leftAlpha = _mm_set1_epi64x(0xFF000000ll);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const auto* t = reinterpret_cast<const __m128i*>(top + x * 8);
        const auto* b = reinterpret_cast<const __m128i*>(bottom + x * 8);
        const __m128i t0 = _mm_loadu_si128(t), t1 = _mm_loadu_si128(t + 1);
        const __m128i b0 = _mm_loadu_si128(b), b1 = _mm_loadu_si128(b + 1);
        // Left against right in each row, and top against bottom: all four alike or not.
        const __m128i differ0 =
            _mm_or_si128(_mm_or_si128(_mm_xor_si128(t0, _mm_srli_epi64(t0, 32)),
                                      _mm_xor_si128(b0, _mm_srli_epi64(b0, 32))),
                         _mm_xor_si128(t0, b0));
        const __m128i differ1 =
            _mm_or_si128(_mm_or_si128(_mm_xor_si128(t1, _mm_srli_epi64(t1, 32)),
                                      _mm_xor_si128(b1, _mm_srli_epi64(b1, 32))),
                         _mm_xor_si128(t1, b1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(
                _mm_and_si128(_mm_or_si128(differ0, differ1), leftAlpha), zero)) != 0xFFFF) {
            mergeRows(top + x * 8, bottom + x * 8, 4, out + x * 4);
            continue;
        }
        const __m128i v0 = _mm_add_epi16(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(b0, zero));
        const __m128i v1 = _mm_add_epi16(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(b0, zero));
        const __m128i v2 = _mm_add_epi16(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero));
        const __m128i v3 = _mm_add_epi16(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero));
        const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi64(v0, v1), _mm_unpackhi_epi64(v0, v1));
        const __m128i s23 = _mm_add_epi16(_mm_unpacklo_epi64(v2, v3), _mm_unpackhi_epi64(v2, v3));
        const __m128i m01 = _mm_srli_epi16(_mm_add_epi16(s01, two), 2);
        const __m128i m23 = _mm_srli_epi16(_mm_add_epi16(s23, two), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_packus_epi16(m01, m23));
    }
    if (x < count) mergeRows(top + x * 8, bottom + x * 8, count - x, out + x * 4);
}
#else
void mergeRowsWide(const uint8_t* top, const uint8_t* bottom, int count, uint8_t* out) {
    mergeRows(top, bottom, count, out);
}
#endif

} // namespace

void TileLevels::Build(const uint8_t* rgba, int rowPixels, int width, int height) {
    width = std::clamp(width, 1, 256);
    height = std::clamp(height, 1, 256);
    const size_t stride = size_t(rowPixels) * 4;
    // Level 1 from the tile itself, with reads past the content clamped to its last pixel.
    uint8_t* out = texels_.data() + Offset(1);
    if (width == 256 && height == 256) {
        for (int y = 0; y < 128; ++y, out += 128 * 4)
            mergeRowsWide(rgba + size_t(2 * y) * stride, rgba + size_t(2 * y + 1) * stride, 128,
                          out);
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
            mergeRowsWide(top, top + above, side, out);
        }
    }
}
