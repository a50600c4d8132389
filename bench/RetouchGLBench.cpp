// A polygon commit as the user makes it: scan, blur, commit into the selection and the
// upload of its 64 tiles, on the real GL panel. Run under Xvfb.
#include "GLBench.h"

#include "render/DrawingBuffer.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <GL/gl.h>

#include <cmath>

namespace {

void BM_PolygonCommitWithUpload(benchmark::State& st) {
    GLBenchPanel& panel = BenchFixture<GLBenchPanel>();
    EditorState& s = panel.state;
    s.PhotoWidth = s.PhotoHeight = 2048;
    s.PhotoLayer->Fill(0xFF6080A0u);
    s.TargetLayer = s.SelectionLayer.get();
    for (auto _ : st) {
        s.PolyIdle = true;
        BeginPolygon(s, 0);
        s.PolyCount = 40;
        for (int i = 1; i <= 40; ++i) {
            const double a = i * 2 * M_PI / 40;
            s.PolyPoints[i] = {int32_t(1024 + 900 * std::cos(a)),
                               int32_t(1024 + 600 * std::sin(a))};
        }
        for (int i = 1; i < 40; ++i)
            ToggleEdgeSpan(s, s.PolyPoints[i].X, s.PolyPoints[i].Y, s.PolyPoints[i + 1].X,
                           s.PolyPoints[i + 1].Y);
        CloseAndCommitPolygon(s);
        glFinish();
    }
}
BENCHMARK(BM_PolygonCommitWithUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
