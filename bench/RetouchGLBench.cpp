// A polygon commit as the user makes it: scan, blur, commit into the selection inside the
// undo step the press opens (the history's copy of the tiles it changes), the upload of its
// tiles and the wait for GL. On the real GL panel; run under Xvfb.
#include "GLBench.h"

#include "render/DrawingBuffer.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include "RetouchFixtures.h"

#include <GL/gl.h>

#include <cmath>

namespace {

EditorState& photo() {
    GLBenchPanel& panel = BenchFixture<GLBenchPanel>();
    EditorState& s = panel.state;
    s.View.ShowPhoto(2048, 2048);
    s.View.ShowOneToOneFrom(0, 0);
    s.Layers.Photo()->Fill(0xFF6080A0u);
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    return s;
}

void BM_PolygonCommitWithUndoStepAndUpload(benchmark::State& st) {
    EditorState& s = photo();
    ProcessCpu cpu(st);
    for (auto _ : st) {
        {
            const EditStep step(s);
            bench::CommitCarOutline(s);
        }
        glFinish();
        st.PauseTiming();
        s.History.Clear(); // a history that grows over the iterations would cost more each time
        st.ResumeTiming();
    }
}
BENCHMARK(BM_PolygonCommitWithUndoStepAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
