#include "retouch/PaintDabs.h"

#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Last = TBuffor_Rysowania::Side - 1; // dabs reach the buffer's 2049th pixel

struct Stamp {
    int32_t Left, Top;
};

Stamp stampAt(const EditorState& s, int32_t ax, int32_t ay) {
    const auto cx = static_cast<int32_t>(std::nearbyint(double(ax) / double(s.ViewZoom)));
    const auto cy = static_cast<int32_t>(std::nearbyint(double(ay) / double(s.ViewZoom)));
    return {cx - s.ActiveBrush.Width / 2, cy - s.ActiveBrush.Height / 2};
}

void markStampDirty(EditorState& s, Stamp st) {
    constexpr int32_t T = TBuffor_Rysowania::TileSize;
    const int32_t right = st.Left + s.ActiveBrush.Width - 1;
    const int32_t bottom = st.Top + s.ActiveBrush.Height - 1;
    // Division toward zero: a stamp hanging over the top or left edge marks tile 0.
    s.LacquerLayer->MarkTileDirty(st.Left / T, st.Top / T);
    s.LacquerLayer->MarkTileDirty(right / T, st.Top / T);
    s.LacquerLayer->MarkTileDirty(st.Left / T, bottom / T);
    s.LacquerLayer->MarkTileDirty(right / T, bottom / T);
}

// Calls apply(lacquer pixel, coverage, x, y) for every brush pixel inside the buffer.
template <typename Apply> void stamp(EditorState& s, Stamp st, Apply apply) {
    const TBrush& brush = s.ActiveBrush;
    const bool confined = s.PaintConfined;
    s.LacquerLayer->PrepareWrite(st.Left, st.Top, st.Left + brush.Width - 1, st.Top + brush.Height - 1);
    for (int32_t r = 0; r < brush.Height; ++r) {
        const int32_t y = st.Top + r;
        if (y < 0 || y > Last) continue;
        for (int32_t c = 0; c < brush.Width; ++c) {
            const int32_t x = st.Left + c;
            if (x < 0 || x > Last) continue;
            int32_t v = brush.Data[size_t(r) * brush.Width + c];
            if (confined) v = v * s.PaintAreaLayer->PixelAt(x, y)[3] / 256;
            apply(s.LacquerLayer->PixelAt(x, y), v, x, y);
        }
    }
}

bool haveLayers(const EditorState& s) {
    return s.LacquerLayer && s.PhotoLayer && s.PaintAreaLayer;
}

} // namespace

void SprayDab(EditorState& s, int32_t ax, int32_t ay) {
    if (!haveLayers(s)) return;
    const Stamp st = stampAt(s, ax, ay);
    const uint32_t rgb = s.PaintColour.Rgb;
    const int32_t paint[3] = {int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF),
                              int32_t((rgb >> 16) & 0xFF)};
    stamp(s, st, [&](uint8_t* px, int32_t v, int32_t x, int32_t y) {
        const uint8_t* photo = s.PhotoLayer->PixelAt(x, y);
        // The photo's grey value carries its light and shade; the colour shifts it.
        const int32_t lum = (photo[0] + photo[1] + photo[2]) / 3;
        const bool bare = px[3] == 0;
        for (int i = 0; i < 3; ++i) {
            const int32_t t = std::clamp(lum + paint[i] - 128, 0, 255);
            px[i] = bare ? uint8_t(t) : uint8_t(((255 - v) * px[i] + v * t) / 255);
        }
        px[3] = uint8_t(std::min(255, px[3] + v));
    });
    markStampDirty(s, st);
}

void EraseDab(EditorState& s, int32_t ax, int32_t ay) {
    if (!haveLayers(s)) return;
    const Stamp st = stampAt(s, ax, ay);
    stamp(s, st, [](uint8_t* px, int32_t v, int32_t, int32_t) {
        px[3] = uint8_t(std::max(0, px[3] - v));
    });
    markStampDirty(s, st);
}
