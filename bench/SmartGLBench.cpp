// The smart selection from the release of the rectangle to the result shown, on the real GL
// panel, for a 2048x1536 photo: the search (reduction, cut, refinement), the soft edge with
// the write into the selection layer, the upload of its tiles and the frame that shows it,
// each part as a counter. Run under Xvfb.
#include "GLBench.h"
#include "SmartPhoto.h"

#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "retouch/SmartTool.h"
#include "segment/SmartSelect.h"
#include "state/EditorState.h"
#include "state/ToolGroups.h"

#include <GL/gl.h>
#include <QImage>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

using Photo = bench::SmartPhoto;

void BM_SmartReleaseToShown(benchmark::State& st) {
    static const Photo photo;
    GLBenchPanel& panel = BenchFixture<GLBenchPanel>();
    EditorState& s = panel.state;
    s.View.ShowPhoto(photo.W, photo.H);
    s.View.SetZoom(601.0f / 2048);
    s.Layers.Photo()->Fill(0xFF6080A0u);
    s.Layers.Photo()->UploadTiles(false);
    s.Tool.SwitchGroup(ToolGroup::Selection); // the veil shows the result
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    const SmartRequest request = photo.request();
    double reduce = 0, cut = 0, refine = 0, commit = 0, upload = 0, frame = 0;
    ProcessCpu cpu(st);
    for (auto _ : st) {
        const SmartResult r = SmartSelect(request);
        reduce += r.Times.Reduce, cut += r.Times.Cut, refine += r.Times.Refine;
        const SmartSession session = BeginSmartSession(s, photo.box, SmartCombine::Replace);
        auto t0 = Clock::now();
        CommitSmartResult(s, session, r);
        commit += msSince(t0);
        t0 = Clock::now();
        s.Layers.Selection()->UploadTiles(false);
        glFinish();
        upload += msSince(t0);
        t0 = Clock::now();
        panel.composer->Compose(TickCount());
        glFinish();
        frame += msSince(t0);
    }
    const auto avg = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    st.counters["reduce_ms"] = avg(reduce);
    st.counters["cut_ms"] = avg(cut);
    st.counters["refine_ms"] = avg(refine);
    st.counters["blur_commit_ms"] = avg(commit);
    st.counters["upload_ms"] = avg(upload);
    st.counters["frame_ms"] = avg(frame);
}
BENCHMARK(BM_SmartReleaseToShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
