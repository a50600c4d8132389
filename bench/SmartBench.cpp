// The smart selection on a 2048x1536 photo: the whole search from a box and its parts
// (reduction, cut, refinement as counters), the soft edge and the commit into the layer,
// and beside them the anchor: the same graph cut run on the full-size photo.
#include "render/DrawingBuffer.h"
#include "retouch/SmartTool.h"
#include "retouch/WorkMask.h"
#include "segment/SmartSelect.h"
#include "state/EditorState.h"

#include "SmartPhoto.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <QImage>

#include <vector>

namespace {

using Photo = bench::SmartPhoto;

const Photo& photo() {
    static const Photo p;
    return p;
}

void report(benchmark::State& state, const SmartTimes& t) {
    state.counters["reduce_ms"] = t.Reduce;
    state.counters["cut_ms"] = t.Cut;
    state.counters["refine_ms"] = t.Refine;
}

void BM_SmartFromBox(benchmark::State& state) {
    SmartResult r;
    for (auto _ : state)
        r = SmartSelect(photo().request());
    report(state, r.Times);
}
BENCHMARK(BM_SmartFromBox)->Unit(benchmark::kMillisecond)->Iterations(3);

// A refinement: the same box with one stroke across the front wheel.
void BM_SmartWithStroke(benchmark::State& state) {
    const Photo& p = photo();
    std::vector<uint8_t> marks(size_t(p.W) * p.H, MarkNone);
    for (int y = 1300; y < 1312; ++y)
        for (int x = 300; x < 560; ++x)
            marks[size_t(y) * p.W + x] = MarkNotBelongs;
    SmartRequest req = p.request();
    req.Marks = marks.data();
    SmartResult r;
    for (auto _ : state)
        r = SmartSelect(req);
    report(state, r.Times);
}
BENCHMARK(BM_SmartWithStroke)->Unit(benchmark::kMillisecond)->Iterations(3);

// The soft edge and the write into the selection layer (the upload needs GL: not here).
void BM_SmartBlurAndCommit(benchmark::State& state) {
    static EditorState s;
    s.View.ShowPhoto(photo().W, photo().H);
    s.Layers.Create(nullptr);
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    const SmartResult r = SmartSelect(photo().request());
    const SmartSession session = BeginSmartSession(s, photo().box, SmartCombine::Replace);
    for (auto _ : state)
        CommitSmartResult(s, session, r);
}
BENCHMARK(BM_SmartBlurAndCommit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BlurOnly(benchmark::State& state) {
    static EditorState s;
    s.View.ShowPhoto(photo().W, photo().H);
    for (auto _ : state)
        BlurWorkMask(s);
}
BENCHMARK(BM_BlurOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The anchor: the same cut (four passes) on the full-size photo from the same box.
void BM_GrabCutFullSize(benchmark::State& state) {
    const Photo& p = photo();
    cv::Mat rgba(p.H, p.W, CV_8UC4, const_cast<uint8_t*>(p.rgba.data())), bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    for (auto _ : state) {
        cv::Mat mask, bgd, fgd;
        cv::grabCut(bgr, mask, cv::Rect(p.box.X0, p.box.Y0, p.box.Width(), p.box.Height()), bgd,
                    fgd, 4, cv::GC_INIT_WITH_RECT);
        benchmark::DoNotOptimize(mask.data);
    }
}
BENCHMARK(BM_GrabCutFullSize)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
