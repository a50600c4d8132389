// The edit history's costs on a full-size photo: undoing a whole-layer commit as the undo
// button does (the swap and the upload of the tiles swapped, on the real GL panel), the extra
// time a dab takes while a step records it, and the memory of recorded strokes. Run under
// Xvfb.
#include "GLBench.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "retouch/WorkMask.h"
#include "RetouchFixtures.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>

namespace {

using bench::FullPhoto;

// Undo and redo in turn of a commit over the whole selection layer: 64 tiles swapped and
// sent again each way.
void BM_UndoFullLayerCommitWithUpload(benchmark::State& st) {
    GLBenchPanel& panel = BenchFixture<GLBenchPanel>();
    EditorState& s = panel.state;
    s.View.ShowPhoto(2048, 2048);
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    s.History.Clear();
    s.Layers.Selection()->Fill(0);
    s.Layers.Selection()->UploadTiles(false);
    std::fill(s.WorkMask.begin(), s.WorkMask.end(), uint8_t(255));
    {
        const EditStep step(s);
        CommitWorkMask(s);
    }
    s.Layers.Selection()->UploadTiles(true);
    glFinish();
    bool undone = false;
    ProcessCpu cpu(st);
    for (auto _ : st) {
        undone = undone ? !s.History.Redo(s) : s.History.Undo(s);
        for (TBuffor_Rysowania* layer : s.Layers.All())
            layer->UploadTiles(true);
        glFinish();
    }
}
BENCHMARK(BM_UndoFullLayerCommitWithUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// One dab of a stroke, outside any step and inside one (the step keeps the tiles it first
// touches); the difference is what recording costs a dab.
void BM_SprayDab(benchmark::State& state) {
    FullPhoto s;
    const bool recording = state.range(0) != 0;
    if (recording) s.History.BeginStep(s);
    int x = 100;
    for (auto _ : state) {
        SprayDab(s, x, 1000);
        x = x >= 1900 ? 100 : x + 8;
    }
    if (recording) s.History.EndStep(s);
    state.SetLabel(recording ? "recorded" : "plain");
}
BENCHMARK(BM_SprayDab)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 50 strokes of 100 dabs across the photo, one step each: the memory they keep.
void BM_FiftyStrokesMemory(benchmark::State& state) {
    for (auto _ : state) {
        FullPhoto s;
        for (int stroke = 0; stroke < 50; ++stroke) {
            const EditStep step(s);
            const int y = 40 + stroke * 40;
            for (int d = 0; d < 100; ++d)
                SprayDab(s, 20 + d * 20, y);
        }
        state.counters["MB"] = double(s.History.MemoryUsed()) / (1 << 20);
        state.counters["steps"] = double(s.History.StepCount());
    }
}
BENCHMARK(BM_FiftyStrokesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
