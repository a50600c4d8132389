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
        for (auto* layer :
             {&PhotoLayer, &SelectionLayer, &TintLayer, &PaintAreaLayer, &LacquerLayer})
            *layer = std::make_unique<TBuffor_Rysowania>();
        PhotoLayer->Fill(0xFF6080A0u);
        PaintAreaLayer->Fill(0xFFFFFFFFu);
        TargetLayer = SelectionLayer.get();
        MakeBrush(ActiveBrush, 64, 64);
    }
};

// A 40-sided outline of a car-sized blob over most of the photo, closed and committed.
inline void CommitCarOutline(EditorState& s) {
    s.PolyIdle = true;
    BeginPolygon(s, 0);
    s.PolyCount = 40;
    for (int i = 1; i <= 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        s.PolyPoints[i] = {int32_t(1024 + 900 * std::cos(a)), int32_t(1024 + 600 * std::sin(a))};
    }
    for (int i = 1; i < 40; ++i)
        ToggleEdgeSpan(s, s.PolyPoints[i].X, s.PolyPoints[i].Y, s.PolyPoints[i + 1].X,
                       s.PolyPoints[i + 1].Y);
    CloseAndCommitPolygon(s);
}

} // namespace bench
