// The retouching hot paths on a full-size photo, headless: a polygon commit (scan, blur,
// commit) and one brush dab.
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "RetouchFixtures.h"
#include "state/EditorState.h"
#include "support/ReferenceDab.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using bench::FullPhoto;

// A 40-sided outline of a car-sized blob over most of the photo, closed and committed.
void BM_PolygonCommit(benchmark::State& state) {
    FullPhoto s;
    for (auto _ : state) {
        bench::CommitCarOutline(s);
        benchmark::DoNotOptimize(s.Layers.Selection()->Pixels());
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
        benchmark::DoNotOptimize(s.Layers.Selection()->Pixels());
    }
}
BENCHMARK(BM_CommitWorkMask)->Unit(benchmark::kMillisecond);

// A 128x128 dab (the start brush) over a photo with every grey value, lacquer already laid,
// moving a little between dabs as a stroke does. Legacy: the first dab with the colour shift;
// Shifted: the fast dab with the colour shift; Lacquer: the fast dab as the spray runs it.
enum class Dab { Legacy, Shifted, Lacquer };
template <Dab Kind, bool Confined> void BM_SprayDab(benchmark::State& state) {
    FullPhoto s;
    const LayerWrite photo = s.Layers.Photo()->PrepareWrite(0, 0, 2048, 2048);
    for (int y = 0; y < 2049; ++y)
        for (int x = 0; x < 2049; ++x)
            photo.SetWord(x, y, 0xFF000000u | uint32_t(x * 40503u + y * 9973u) >> 8);
    s.Layers.ConfinePaint(Confined);
    s.Colours.SetPaint(TColourState{.Rgb = 0x2040C0});
    int i = 0;
    for (auto _ : state) {
        const int32_t x = 600 + (i++ & 63);
        if constexpr (Kind == Dab::Legacy)
            reference::Spray(s, x, 700);
        else if constexpr (Kind == Dab::Shifted)
            SprayDabWith(s, x, 700, ShiftedGreyTargets(s.Colours.Paint().Rgb));
        else
            SprayDab(s, x, 700);
        benchmark::DoNotOptimize(s.Layers.Lacquer()->Pixels());
    }
}
BENCHMARK(BM_SprayDab<Dab::Legacy, false>)
    ->Name("BM_SprayDab/legacy")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<Dab::Shifted, false>)
    ->Name("BM_SprayDab/shifted")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<Dab::Lacquer, false>)->Name("BM_SprayDab")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<Dab::Legacy, true>)
    ->Name("BM_SprayDab/legacy/confined")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<Dab::Shifted, true>)
    ->Name("BM_SprayDab/shifted/confined")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDab<Dab::Lacquer, true>)
    ->Name("BM_SprayDab/confined")
    ->Unit(benchmark::kMicrosecond);

// The largest brush (radius 256, a 512x512 stamp spanning up to nine tiles), in a stroke:
// the anchor dab against the spray as it runs.
template <Dab Kind> void BM_SprayDabLargest(benchmark::State& state) {
    FullPhoto s;
    const LayerWrite photo = s.Layers.Photo()->PrepareWrite(0, 0, 2048, 2048);
    for (int y = 0; y < 2049; ++y)
        for (int x = 0; x < 2049; ++x)
            photo.SetWord(x, y, 0xFF000000u | uint32_t(x * 40503u + y * 9973u) >> 8);
    s.Colours.SetPaint(TColourState{.Rgb = 0x2040C0});
    s.Brush.Shape(MaxBrushSize, MaxBrushSize);
    int i = 0;
    for (auto _ : state) {
        const int32_t x = 900 + (i++ & 63);
        if constexpr (Kind == Dab::Legacy)
            reference::Spray(s, x, 1000);
        else
            SprayDab(s, x, 1000);
        benchmark::DoNotOptimize(s.Layers.Lacquer()->Pixels());
    }
}
BENCHMARK(BM_SprayDabLargest<Dab::Legacy>)
    ->Name("BM_SprayDabLargest/legacy")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayDabLargest<Dab::Lacquer>)
    ->Name("BM_SprayDabLargest")
    ->Unit(benchmark::kMicrosecond);

// Rebuilding the brush, as every move of the size or softness knob does: the start size and
// the largest.
void BM_MakeBrush(benchmark::State& state) {
    TBrush brush;
    const auto radius = int32_t(state.range(0));
    for (auto _ : state) {
        MakeBrush(brush, radius, radius);
        benchmark::DoNotOptimize(brush.Data.data());
    }
}
BENCHMARK(BM_MakeBrush)->Arg(64)->Arg(MaxBrushSize)->Unit(benchmark::kMicrosecond);

// The lacquer's colour table, worked out afresh: the first dab after a colour change.
void BM_LacquerTargets(benchmark::State& state) {
    uint32_t rgb = 0x2040C0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LacquerTargets(rgb++));
}
BENCHMARK(BM_LacquerTargets)->Unit(benchmark::kMicrosecond);

void BM_EraseDab(benchmark::State& state) {
    FullPhoto s;
    s.Layers.Lacquer()->Fill(0xFF000000u);
    for (auto _ : state) {
        EraseDab(s, 600, 700);
        benchmark::DoNotOptimize(s.Layers.Lacquer()->Pixels());
    }
}
BENCHMARK(BM_EraseDab)->Unit(benchmark::kMicrosecond);

// A body selection of a 2048x1536 photo: a rectangle over all of it, committed.
struct BodyPhoto : FullPhoto {
    BodyPhoto() { View.ShowPhoto(2048, 1536); }
    void commitBody() {
        Polygon.Reset();
        BeginPolygon(*this, 0);
        const PhotoPoint corners[] = {{0, 0}, {2048, 0}, {2048, 1536}, {0, 1536}};
        for (const PhotoPoint c : corners) {
            Polygon.SetMoving({c.X, c.Y});
            Polygon.Place();
        }
        for (int i = 1; i < 4; ++i)
            ToggleEdgeSpan(*this, Polygon.Points()[i].X, Polygon.Points()[i].Y,
                           Polygon.Points()[i + 1].X, Polygon.Points()[i + 1].Y);
        CloseAndCommitPolygon(*this);
    }
};

// The anchor of the fill: committing a polygon of the whole body.
void BM_BodyCommit(benchmark::State& state) {
    BodyPhoto s;
    for (auto _ : state) {
        s.commitBody();
        benchmark::DoNotOptimize(s.Layers.Selection()->Pixels());
    }
}
BENCHMARK(BM_BodyCommit)->Unit(benchmark::kMillisecond);

// One click of the fill tool over that body, lacquer already laid; the body's tone is known
// from the first click on.
void BM_FillPaintTarget(benchmark::State& state) {
    BodyPhoto s;
    {
        const LayerWrite photo = s.Layers.Photo()->PrepareWrite(0, 0, 2047, 1535);
        for (int y = 0; y < 1536; ++y)
            for (int x = 0; x < 2048; ++x)
                photo.SetWord(x, y, 0xFF000000u | uint32_t(x * 40503u + y * 9973u) >> 8);
    }
    s.commitBody();
    s.Colours.SetPaint(TColourState{.Rgb = 0x2040C0});
    for (auto _ : state) {
        FillPaintTarget(s);
        benchmark::DoNotOptimize(s.Layers.Lacquer()->Pixels());
    }
}
BENCHMARK(BM_FillPaintTarget)->Unit(benchmark::kMillisecond);

// The body's tone worked out afresh, as after every change of the selection or paint area.
void BM_BodyTone(benchmark::State& state) {
    BodyPhoto s;
    s.commitBody();
    for (auto _ : state) {
        s.LacquerTone.Forget();
        benchmark::DoNotOptimize(s.LacquerTone.BodyGrey(s));
    }
}
BENCHMARK(BM_BodyTone)->Unit(benchmark::kMillisecond);

} // namespace
