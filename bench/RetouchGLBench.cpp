// A polygon commit as the user makes it: scan, blur, commit into the selection and the
// upload of its 64 tiles, on the real GL panel. Run under Xvfb.
#include "GLBench.h"

#include "render/DrawingBuffer.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include "RetouchFixtures.h"

#include <GL/gl.h>

#include <cmath>

namespace {

void BM_PolygonCommitWithUpload(benchmark::State& st) {
    GLBenchPanel& panel = BenchFixture<GLBenchPanel>();
    EditorState& s = panel.state;
    s.View.ShowPhoto(2048, 2048);
    s.View.ShowOneToOneFrom(0, 0);
    s.Layers.Photo()->Fill(0xFF6080A0u);
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    for (auto _ : st) {
        bench::CommitCarOutline(s);
        glFinish();
    }
}
BENCHMARK(BM_PolygonCommitWithUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
