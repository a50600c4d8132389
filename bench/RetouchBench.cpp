// The retouching hot paths on a full-size photo, headless: a polygon commit (scan, blur,
// commit) and one brush dab.
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

struct FullPhoto : EditorState {
    FullPhoto() {
        PhotoWidth = PhotoHeight = 2048;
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
void BM_PolygonCommit(benchmark::State& state) {
    FullPhoto s;
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(s.SelectionLayer->Pixels());
    }
}
BENCHMARK(BM_PolygonCommit)->Unit(benchmark::kMillisecond);

void BM_BlurWorkMask(benchmark::State& state) {
    FullPhoto s;
    for (size_t i = 0; i < s.WorkMask.size(); ++i)
        s.WorkMask[i] = uint8_t(i * 7);
    for (auto _ : state) {
        BlurWorkMask(s);
        benchmark::DoNotOptimize(s.WorkMask.data());
    }
}
BENCHMARK(BM_BlurWorkMask)->Unit(benchmark::kMillisecond);

void BM_CommitWorkMask(benchmark::State& state) {
    FullPhoto s;
    std::fill(s.WorkMask.begin(), s.WorkMask.end(), uint8_t(1));
    for (auto _ : state) {
        CommitWorkMask(s);
        benchmark::DoNotOptimize(s.SelectionLayer->Pixels());
    }
}
BENCHMARK(BM_CommitWorkMask)->Unit(benchmark::kMillisecond);

template <bool Confined> void BM_SprayDab(benchmark::State& state) {
    FullPhoto s;
    s.PaintConfined = Confined;
    s.PaintColour.Rgb = 0x2040C0;
    int i = 0;
    for (auto _ : state) {
        SprayDab(s, 600 + (i++ & 63), 700);
        benchmark::DoNotOptimize(s.LacquerLayer->Pixels());
    }
}
BENCHMARK(BM_SprayDab<false>)->Name("BM_SprayDab")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<true>)->Name("BM_SprayDab/confined")->Unit(benchmark::kMicrosecond);

void BM_EraseDab(benchmark::State& state) {
    FullPhoto s;
    s.LacquerLayer->Fill(0xFF000000u);
    for (auto _ : state) {
        EraseDab(s, 600, 700);
        benchmark::DoNotOptimize(s.LacquerLayer->Pixels());
    }
}
BENCHMARK(BM_EraseDab)->Unit(benchmark::kMicrosecond);

} // namespace
