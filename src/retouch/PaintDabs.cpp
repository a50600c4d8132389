#include "retouch/PaintDabs.h"

#include "render/DrawingBuffer.h"
#include "retouch/DabArithmetic.h"
#include "retouch/PaintTarget.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t Side = TBuffor_Rysowania::Side; // dabs reach the buffer's 2049th pixel

// The stamped square and the part of it inside the buffer, in brush rows and columns.
struct Stamp {
    int32_t Left, Top;
    int32_t Row0, Row1, Col0, Col1; // half-open; empty when the stamp lies outside
};

Stamp stampAt(const EditorState& s, PhotoPoint c) {
    const TBrush& b = s.Brush.Stamp();
    Stamp st{c.X - b.Width / 2, c.Y - b.Height / 2, 0, 0, 0, 0};
    st.Row0 = std::clamp(-st.Top, 0, b.Height);
    st.Row1 = std::clamp(Side - st.Top, st.Row0, b.Height);
    st.Col0 = std::clamp(-st.Left, 0, b.Width);
    st.Col1 = std::clamp(Side - st.Left, st.Col0, b.Width);
    return st;
}

void markStampDirty(EditorState& s, const Stamp& st) {
    constexpr int32_t T = TBuffor_Rysowania::TileSize;
    // Division toward zero: a stamp hanging over the top or left edge starts at tile 0. A
    // stamp wider than a tile spans tiles between its corners too; the buffer ignores
    // tiles outside its grid.
    const int32_t c0 = st.Left / T, c1 = (st.Left + s.Brush.Stamp().Width - 1) / T;
    const int32_t r0 = st.Top / T, r1 = (st.Top + s.Brush.Stamp().Height - 1) / T;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            s.Layers.Lacquer()->MarkTileDirty(c, r);
}

// One brush row's covered run: pointers to its first pixel in each layer.
struct Run {
    const uint8_t* Cover;
    const uint8_t* Area; // PaintAreaLayer, read only while confined
    const uint8_t* Photo;
    uint8_t* Lacquer;
    int32_t Count;
};

// Calls kernel(run) for every brush row's covered part inside the buffer. The round brush
// leaves zeros at both ends of its rows; they change nothing visible (a zero coverage adds
// no alpha and mixes nothing in), so the runs skip them.
template <typename Kernel> void stamp(EditorState& s, const Stamp& st, Kernel kernel) {
    const TBrush& brush = s.Brush.Stamp();
    // The edit history keeps the tiles' before-image at their first write.
    const LayerWrite lacquer = s.Layers.Lacquer()->PrepareWrite(
        st.Left + st.Col0, st.Top + st.Row0, st.Left + st.Col1 - 1, st.Top + st.Row1 - 1);
    for (int32_t r = st.Row0; r < st.Row1; ++r) {
        const uint8_t* cover = brush.Data.data() + size_t(r) * brush.Width;
        int32_t c0 = st.Col0, c1 = st.Col1;
        while (c0 < c1 && cover[c0] == 0)
            ++c0;
        while (c1 > c0 && cover[c1 - 1] == 0)
            --c1;
        if (c0 == c1) continue;
        const int32_t x = st.Left + c0, y = st.Top + r;
        kernel(Run{cover + c0, s.Layers.PaintArea()->PixelAt(x, y), s.Layers.Photo()->PixelAt(x, y),
                   lacquer.PixelAt(x, y), c1 - c0});
    }
}

// The colour table with each target spread into 16-bit lanes for the mix.
using SpreadTargets = std::array<uint64_t, 256>;

// The brush coverage of one pixel, scaled by the paint area's alpha while confined.
template <bool Confined> inline uint32_t coverage(const Run& run, int32_t i) {
    uint32_t v = run.Cover[i];
    if constexpr (Confined) v = (v * run.Area[4 * i + 3]) >> 8;
    return v;
}

// Pixel i of the run, one at a time.
template <bool Confined>
inline void sprayPixel(const Run& run, int32_t i, const SprayTargets& targets,
                       const SpreadTargets& spread) {
    const uint32_t v = coverage<Confined>(run, i);
    if (v == 0) return;
    const uint8_t* photo = run.Photo + 4 * i;
    const uint32_t lum = DivBy3(uint32_t(photo[0]) + photo[1] + photo[2]);
    uint8_t* px = run.Lacquer + 4 * i;
    uint32_t word;
    std::memcpy(&word, px, 4);
    const uint32_t a = word >> 24;
    if (a == 0) {
        word = targets[lum] | (v << 24); // bare: the colour is laid outright
    } else {
        // ((255 - v) * old + v * target) div 255 in every channel at once; the alpha lane's
        // result is replaced.
        const uint64_t mixed = DivBy255Lanes(SpreadBytes(word) * (255 - v) + spread[lum] * v);
        word = (PackBytes(mixed) & 0x00FFFFFFu) | (std::min(255u, a + v) << 24);
    }
    std::memcpy(px, &word, 4);
}

#if defined(__SSE2__)
// Four pixels at a time, the same arithmetic in 16-bit lanes; returns how many it did.
// A zero coverage inside the run leaves a laid pixel as it was ((255 * old) div 255 = old).
template <bool Confined> int32_t sprayFours(const Run& run, const SprayTargets& targets) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi32(0xFF), alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i third = _mm_set1_epi32(43691), ones = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    int32_t i = 0;
    for (; i + 4 <= run.Count; i += 4) {
        uint32_t cover;
        std::memcpy(&cover, run.Cover + i, 4);
        __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(cover)), zero),
                                       zero); // one 32-bit lane per pixel
        if constexpr (Confined) {
            const __m128i area =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.Area + 4 * i));
            v = _mm_srli_epi32(_mm_mullo_epi16(v, _mm_srli_epi32(area, 24)), 8); // <= 65025
        }
        // The grey value: (R + G + B) * 43691 >> 17, as in DivBy3.
        const __m128i photo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.Photo + 4 * i));
        const __m128i sum = _mm_add_epi32(
            _mm_add_epi32(_mm_and_si128(photo, low), _mm_and_si128(_mm_srli_epi32(photo, 8), low)),
            _mm_and_si128(_mm_srli_epi32(photo, 16), low));
        alignas(16) uint32_t lum[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lum),
                        _mm_srli_epi32(_mm_mulhi_epu16(sum, third), 1));
        const __m128i target = _mm_set_epi32(int32_t(targets[lum[3]]), int32_t(targets[lum[2]]),
                                             int32_t(targets[lum[1]]), int32_t(targets[lum[0]]));

        uint8_t* px = run.Lacquer + 4 * i;
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        // The coverage in every byte of its pixel.
        const __m128i v2 = _mm_or_si128(v, _mm_slli_epi32(v, 8));
        const __m128i vBytes = _mm_or_si128(v2, _mm_slli_epi32(v2, 16));
        const auto mix = [&](__m128i o, __m128i t, __m128i w) {
            const __m128i n =
                _mm_add_epi16(_mm_mullo_epi16(o, _mm_sub_epi16(full, w)), _mm_mullo_epi16(t, w));
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, ones), _mm_srli_epi16(n, 8)), 8);
        };
        const __m128i mixed =
            _mm_packus_epi16(mix(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi8(target, zero),
                                 _mm_unpacklo_epi8(vBytes, zero)),
                             mix(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi8(target, zero),
                                 _mm_unpackhi_epi8(vBytes, zero)));
        const __m128i laid = _mm_or_si128(_mm_andnot_si128(alpha, mixed),
                                          _mm_and_si128(alpha, _mm_adds_epu8(old, vBytes)));
        const __m128i bare = _mm_cmpeq_epi32(_mm_and_si128(old, alpha), zero);
        const __m128i fresh = _mm_or_si128(target, _mm_slli_epi32(v, 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                         _mm_or_si128(_mm_and_si128(bare, fresh), _mm_andnot_si128(bare, laid)));
    }
    return i;
}
#endif

template <bool Confined>
void sprayRun(const Run& run, const SprayTargets& targets, const SpreadTargets& spread) {
    int32_t i = 0;
#if defined(__SSE2__)
    i = sprayFours<Confined>(run, targets);
#endif
    for (; i < run.Count; ++i)
        sprayPixel<Confined>(run, i, targets, spread);
}

template <bool Confined> void eraseRun(const Run& run) {
    for (int32_t i = 0; i < run.Count; ++i) {
        uint8_t& a = run.Lacquer[4 * i + 3];
        a = uint8_t(std::max(0, int32_t(a) - int32_t(coverage<Confined>(run, i))));
    }
}

bool haveLayers(const EditorState& s) {
    return s.Layers.Lacquer() && s.Layers.Photo() && s.Layers.PaintArea();
}

} // namespace

SprayTargets ShiftedGreyTargets(uint32_t paintRgb) {
    SprayTargets t{};
    for (int32_t lum = 0; lum < 256; ++lum) {
        uint32_t word = 0;
        for (int c = 0; c < 3; ++c) {
            const int32_t paint = int32_t((paintRgb >> (8 * c)) & 0xFF);
            word |= uint32_t(std::clamp(lum + paint - 128, 0, 255)) << (8 * c);
        }
        t[size_t(lum)] = word;
    }
    return t;
}

namespace {

SpreadTargets spreadOf(const SprayTargets& targets) {
    SpreadTargets spread;
    for (size_t i = 0; i < spread.size(); ++i)
        spread[i] = SpreadBytes(targets[i]);
    return spread;
}

void sprayAt(EditorState& s, PhotoPoint centre, const SprayTargets& targets,
             const SpreadTargets& spread) {
    const Stamp st = stampAt(s, centre);
    if (s.Layers.PaintConfined())
        stamp(s, st, [&](const Run& run) { sprayRun<true>(run, targets, spread); });
    else
        stamp(s, st, [&](const Run& run) { sprayRun<false>(run, targets, spread); });
    markStampDirty(s, st);
}

void eraseAt(EditorState& s, PhotoPoint centre) {
    const Stamp st = stampAt(s, centre);
    if (s.Layers.PaintConfined())
        stamp(s, st, [](const Run& run) { eraseRun<true>(run); });
    else
        stamp(s, st, [](const Run& run) { eraseRun<false>(run); });
    markStampDirty(s, st);
}

// The lacquer table of the paint colour on the body's tone, and its spread lanes. The table
// costs far more than a dab; a stroke keeps one colour and one body, so the last is kept.
struct LacquerTable {
    uint32_t Rgb = 0;
    int32_t BodyGrey = -1;
    SprayTargets Targets{};
    SpreadTargets Spread{};
};
const LacquerTable& lacquerTable(EditorState& s) {
    static thread_local LacquerTable cached;
    const uint32_t rgb = s.Colours.Paint().Rgb & 0xFFFFFFu;
    const int32_t grey = s.LacquerTone.BodyGrey(s);
    if (cached.BodyGrey != grey || cached.Rgb != rgb) {
        cached.Targets = LacquerTargets(rgb, grey);
        cached.Spread = spreadOf(cached.Targets);
        cached.Rgb = rgb;
        cached.BodyGrey = grey;
    }
    return cached;
}

} // namespace

void SprayDabWith(EditorState& s, int32_t ax, int32_t ay, const SprayTargets& targets) {
    if (!haveLayers(s)) return;
    sprayAt(s, ZoomedToNearestPhoto(s, ax, ay), targets, spreadOf(targets));
}

void SprayDab(EditorState& s, int32_t ax, int32_t ay) {
    if (!haveLayers(s)) return;
    const LacquerTable& table = lacquerTable(s);
    sprayAt(s, ZoomedToNearestPhoto(s, ax, ay), table.Targets, table.Spread);
}

void EraseDab(EditorState& s, int32_t ax, int32_t ay) {
    if (!haveLayers(s)) return;
    eraseAt(s, ZoomedToNearestPhoto(s, ax, ay));
}

int32_t DabSpacing(int32_t radius) {
    return std::max(1, radius / 4);
}

std::vector<PhotoPoint> DabCentresAlong(PhotoPoint from, PhotoPoint to, int32_t spacing) {
    const double dx = double(to.X) - from.X, dy = double(to.Y) - from.Y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return {to};
    // Evenly spaced, so two neighbours never lie further apart than the spacing; the end
    // lies on the pointer exactly, as a dab of its own would.
    const int64_t steps = std::max<int64_t>(1, int64_t(std::ceil(length / std::max(1, spacing))));
    std::vector<PhotoPoint> out;
    out.reserve(size_t(steps));
    for (int64_t k = 1; k < steps; ++k) {
        const double t = double(k) / double(steps);
        out.push_back(
            {int32_t(std::lround(from.X + dx * t)), int32_t(std::lround(from.Y + dy * t))});
    }
    out.push_back(to);
    return out;
}

namespace {
// A pointer far off the photo (a jump across the screen) gets no dabs on the way beyond the
// buffer: the segment is cut to what can touch it.
bool clipToReach(PhotoPoint& from, PhotoPoint& to, int32_t reach) {
    const double lo = -reach, hi = TBuffor_Rysowania::Side + reach;
    double t0 = 0, t1 = 1;
    const double p[2] = {double(from.X), double(from.Y)};
    const double d[2] = {double(to.X) - from.X, double(to.Y) - from.Y};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (p[i] < lo || p[i] > hi) return false;
            continue;
        }
        double a = (lo - p[i]) / d[i], b = (hi - p[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return false;
    const PhotoPoint f = from;
    if (t1 < 1) to = {int32_t(std::lround(f.X + d[0] * t1)), int32_t(std::lround(f.Y + d[1] * t1))};
    if (t0 > 0)
        from = {int32_t(std::lround(f.X + d[0] * t0)), int32_t(std::lround(f.Y + d[1] * t0))};
    return true;
}

template <typename Dab> void along(EditorState& s, PhotoPoint from, PhotoPoint to, Dab dab) {
    if (!haveLayers(s)) return;
    if (!clipToReach(from, to, s.Brush.Stamp().Width)) return;
    for (const PhotoPoint c : DabCentresAlong(from, to, DabSpacing(s.Brush.Size())))
        dab(c);
}
} // namespace

void SprayAlong(EditorState& s, PhotoPoint from, PhotoPoint to) {
    along(s, from, to, [&s, &table = lacquerTable(s)](PhotoPoint c) {
        sprayAt(s, c, table.Targets, table.Spread);
    });
}

void EraseAlong(EditorState& s, PhotoPoint from, PhotoPoint to) {
    along(s, from, to, [&s](PhotoPoint c) { eraseAt(s, c); });
}

void FillPaintTarget(EditorState& s) {
    if (!haveLayers(s)) return;
    const TBuffor_Rysowania& target = *PaintTargetLayer(s);
    TBuffor_Rysowania& lacquer = *s.Layers.Lacquer();
    const LacquerTable& table = lacquerTable(s);
    constexpr int32_t T = TBuffor_Rysowania::TileSize;
    // The target's alpha is the coverage, as a brush of full strength held everywhere: the
    // inside is laid solid, the blurred rim softly, nothing beyond it.
    std::vector<uint8_t> cover(Side);
    for (int32_t y = 0; y < Side; ++y) {
        const uint8_t* alpha = target.PixelAt(0, y) + 3;
        int32_t x0 = 0, x1 = Side;
        while (x0 < x1 && alpha[4 * x0] == 0)
            ++x0;
        while (x1 > x0 && alpha[4 * (x1 - 1)] == 0)
            --x1;
        if (x0 == x1) continue;
        for (int32_t x = x0; x < x1; ++x)
            cover[size_t(x)] = alpha[4 * x];
        const LayerWrite row = lacquer.PrepareWrite(x0, y, x1 - 1, y);
        sprayRun<false>(Run{cover.data() + x0, nullptr, s.Layers.Photo()->PixelAt(x0, y),
                            row.PixelAt(x0, y), x1 - x0},
                        table.Targets, table.Spread);
        // The buffer's last column and row belong to the last tiles.
        constexpr int32_t Last = TBuffor_Rysowania::TileCount - 1;
        for (int32_t c = x0 / T; c <= std::min((x1 - 1) / T, Last); ++c)
            lacquer.MarkTileDirty(c, std::min(y / T, Last));
    }
}
