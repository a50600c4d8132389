#pragma once
// What the retouching benchmarks share: a full-size photo's state with headless layers, and
// the car-sized outline they commit.
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <cmath>
#include <memory>

namespace bench {

struct FullPhoto : EditorState {
    FullPhoto() {
        View.ShowPhoto(2048, 2048);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Layers.Photo()->Fill(0xFF6080A0u);
        Layers.PaintArea()->Fill(0xFFFFFFFFu);
        Polygon.SetCommitTarget(Layers.Selection(), false);
        Brush.Shape(64, 64);
    }
};

// A 40-sided outline of a car-sized blob over most of the photo, closed and committed.
inline void CommitCarOutline(EditorState& s) {
    s.Polygon.Reset();
    BeginPolygon(s, 0);
    for (int i = 1; i <= 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        s.Polygon.SetMoving({int32_t(1024 + 900 * std::cos(a)), int32_t(1024 + 600 * std::sin(a))});
        s.Polygon.Place();
    }
    for (int i = 1; i < 40; ++i)
        ToggleEdgeSpan(s, s.Polygon.Points()[i].X, s.Polygon.Points()[i].Y,
                       s.Polygon.Points()[i + 1].X, s.Polygon.Points()[i + 1].Y);
    CloseAndCommitPolygon(s);
}

} // namespace bench
