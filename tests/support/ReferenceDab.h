#pragma once
// The dabs as first written, pixel by pixel with bounds tests and divisions: the reference the
// fast dabs must match (unit tests) and the anchor they are measured against (benchmarks).
#include "render/DrawingBuffer.h"
#include "retouch/PaintDabs.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reference {

template <typename Apply> void Stamp(EditorState& s, int32_t ax, int32_t ay, Apply apply) {
    const auto cx = static_cast<int32_t>(std::nearbyint(double(ax) / double(s.View.Zoom())));
    const auto cy = static_cast<int32_t>(std::nearbyint(double(ay) / double(s.View.Zoom())));
    const TBrush& brush = s.Brush.Stamp();
    const int32_t left = cx - brush.Width / 2, top = cy - brush.Height / 2;
    const LayerWrite lacquer =
        s.Layers.Lacquer()->PrepareWrite(left, top, left + brush.Width - 1, top + brush.Height - 1);
    for (int32_t r = 0; r < brush.Height; ++r) {
        const int32_t y = top + r;
        if (y < 0 || y > 2048) continue;
        for (int32_t c = 0; c < brush.Width; ++c) {
            const int32_t x = left + c;
            if (x < 0 || x > 2048) continue;
            int32_t v = brush.Data[size_t(r) * brush.Width + c];
            if (s.Layers.PaintConfined()) v = v * s.Layers.PaintArea()->PixelAt(x, y)[3] / 256;
            apply(lacquer.PixelAt(x, y), v, x, y);
        }
    }
    // Every tile from corner to corner: a brush wider than a tile spans some in between.
    for (int32_t tx = left / 256; tx <= (left + brush.Width - 1) / 256; ++tx)
        for (int32_t ty = top / 256; ty <= (top + brush.Height - 1) / 256; ++ty)
            s.Layers.Lacquer()->MarkTileDirty(tx, ty);
}

// With lacquer set, the target colour comes from the lacquer table on the paint target's tone
// instead of the shift.
inline void Spray(EditorState& s, int32_t ax, int32_t ay, bool lacquer = false) {
    const uint32_t rgb = s.Colours.Paint().Rgb;
    const int32_t paint[3] = {int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF),
                              int32_t((rgb >> 16) & 0xFF)};
    const SprayTargets table = LacquerTargets(rgb, s.LacquerTone.BodyGrey(s));
    Stamp(s, ax, ay, [&](uint8_t* px, int32_t v, int32_t x, int32_t y) {
        const uint8_t* photo = s.Layers.Photo()->PixelAt(x, y);
        const int32_t lum = (photo[0] + photo[1] + photo[2]) / 3;
        const bool bare = px[3] == 0;
        for (int i = 0; i < 3; ++i) {
            const int32_t t = lacquer ? int32_t((table[size_t(lum)] >> (8 * i)) & 0xFF)
                                      : std::clamp(lum + paint[i] - 128, 0, 255);
            px[i] = bare ? uint8_t(t) : uint8_t(((255 - v) * px[i] + v * t) / 255);
        }
        px[3] = uint8_t(std::min(255, px[3] + v));
    });
}

inline void Erase(EditorState& s, int32_t ax, int32_t ay) {
    Stamp(s, ax, ay, [](uint8_t* px, int32_t v, int32_t, int32_t) {
        px[3] = uint8_t(std::max(0, px[3] - v));
    });
}

} // namespace reference
