#include "photo/PictureCompose.h"

#include "render/DrawingBuffer.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

uint32_t wordAt(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// A layer word (R lowest, A highest) blended over the colour (R, G, B) in `c`.
void blendWord(uint32_t word, uint32_t alpha, uint32_t c[3]) {
    if (alpha == 0) return;
    for (int k = 0; k < 3; ++k)
        c[k] = BlendOver((word >> (8 * k)) & 0xFF, c[k], alpha);
}

#ifdef __SSE2__
// The same blends on two pixels at once, a 16-bit lane per byte. Every product and sum fits
// in 16 bits: x * y <= 65025, and the rounding adds at most 254 + 128 more.
__m128i scaledBy(__m128i x, __m128i y) {
    const __m128i t = _mm_mullo_epi16(x, y);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}
__m128i blendOver(__m128i s, __m128i d, __m128i a) {
    const __m128i sum =
        _mm_add_epi16(scaledBy(s, a), scaledBy(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    return _mm_min_epi16(sum, _mm_set1_epi16(255));
}
// Each pixel's alpha lane copied to its four lanes.
__m128i alphas(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}
// Each pixel's alpha scaled by `level` (in every lane), rounded to nearest.
__m128i scaledAlphas(__m128i v, __m128i level) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(alphas(v), level), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// Pixels from x on in fours; returns where the plain loop goes on.
int composeFours(const uint8_t* p, const uint8_t* l, const uint8_t* t, uint8_t* out, int w,
                 uint8_t lacquerAlpha, uint8_t tintAlpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lacquerLevel = _mm_set1_epi16(lacquerAlpha),
                  tintLevel = _mm_set1_epi16(tintAlpha);
    int x = 0;
    for (; x + 4 <= w; x += 4, p += 16, l += 16, t += 16, out += 12) {
        const __m128i photo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lacquer = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l));
        const __m128i tint = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const auto widen = [&](__m128i v) {
                return h == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
            };
            const __m128i ph = widen(photo), lh = widen(lacquer), th = widen(tint);
            // At alpha 255 a blend gives its source whatever lies under it, and at 0 leaves
            // it: no pixel needs a pass left out.
            __m128i c = blendOver(lh, ph, scaledAlphas(lh, lacquerLevel));
            c = blendOver(ph, c, alphas(ph));
            halves[h] = blendOver(th, c, scaledAlphas(th, tintLevel));
        }
        alignas(16) uint8_t rgba[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(rgba), _mm_packus_epi16(halves[0], halves[1]));
        for (int k = 0; k < 4; ++k)
            out[3 * k] = rgba[4 * k + 2], out[3 * k + 1] = rgba[4 * k + 1],
                    out[3 * k + 2] = rgba[4 * k];
    }
    return x;
}
#endif

void composeRows(const TBuffor_Rysowania& photo, const TBuffor_Rysowania& lacquer,
                 uint8_t lacquerAlpha, const TBuffor_Rysowania& tint, uint8_t tintAlpha,
                 Bitmap24& picture, int y0, int y1) {
    const int w = picture.Width;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* p = photo.PixelAt(0, y);
        const uint8_t* l = lacquer.PixelAt(0, y);
        const uint8_t* t = tint.PixelAt(0, y);
        uint8_t* out = picture.Bgr.data() + size_t(y) * w * 3;
        int x = 0;
#ifdef __SSE2__
        x = composeFours(p, l, t, out, w, lacquerAlpha, tintAlpha);
        p += 4 * x, l += 4 * x, t += 4 * x, out += 3 * x;
#endif
        for (; x < w; ++x, p += 4, l += 4, t += 4, out += 3) {
            const uint32_t photoWord = wordAt(p);
            uint32_t c[3] = {photoWord & 0xFF, (photoWord >> 8) & 0xFF, (photoWord >> 16) & 0xFF};
            const uint32_t photoAlpha = photoWord >> 24;
            // Under an opaque photo pixel the second photo pass leaves the photo as it is.
            if (photoAlpha != 255) {
                if (lacquerAlpha) {
                    const uint32_t lacquerWord = wordAt(l);
                    blendWord(lacquerWord, ScaledAlpha(lacquerWord >> 24, lacquerAlpha), c);
                }
                blendWord(photoWord, photoAlpha, c);
            }
            if (tintAlpha) {
                const uint32_t tintWord = wordAt(t);
                blendWord(tintWord, ScaledAlpha(tintWord >> 24, tintAlpha), c);
            }
            out[0] = uint8_t(c[2]), out[1] = uint8_t(c[1]), out[2] = uint8_t(c[0]);
        }
    }
}

} // namespace

void ComposeLayerPasses(const TBuffor_Rysowania& photo, const TBuffor_Rysowania& lacquer,
                        uint8_t lacquerAlpha, const TBuffor_Rysowania& tint, uint8_t tintAlpha,
                        Bitmap24& picture, int threads) {
    picture.Bgr.resize(size_t(picture.Width) * picture.Height * 3);
    const int h = picture.Height;
    threads = std::clamp(threads, 1, std::max(1, h / 64));
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back([&, i] {
            composeRows(photo, lacquer, lacquerAlpha, tint, tintAlpha, picture, h * i / threads,
                        h * (i + 1) / threads);
        });
    composeRows(photo, lacquer, lacquerAlpha, tint, tintAlpha, picture, 0, h / threads);
    for (std::thread& t : helpers)
        t.join();
}
