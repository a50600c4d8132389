// Whole-buffer pixel operations of the drawing buffer, headless.
#include "render/DrawingBuffer.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the whole buffer each iteration; DoNotOptimize keeps the writes from being dropped.
void BM_Fill(benchmark::State& state) {
    TBuffor_Rysowania buffer;
    for (auto _ : state) {
        buffer.Fill(0x00FF0000);
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

// Clearing a layer after an edit: the pages go back to the system instead of being written.
void BM_FillZeroAfterAnEdit(benchmark::State& state) {
    TBuffor_Rysowania buffer;
    for (auto _ : state) {
        // The refill with a non-zero colour is left out of the timing, so only the clear of an
        // edited buffer is measured.
        state.PauseTiming();
        buffer.Fill(0x00FF0000);
        state.ResumeTiming();
        buffer.Fill(0);
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_FillZeroAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_InvertAlphaFrom(benchmark::State& state) {
    TBuffor_Rysowania buffer, selection;
    buffer.Fill(0xFF808080);
    selection.Fill(0x40FFFFFF);
    // Set after both fills.
    buffer.Width = buffer.Height = 2048;
    for (auto _ : state) {
        buffer.InvertAlphaFrom(selection);
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_InvertAlphaFrom)->Unit(benchmark::kMillisecond);

void BM_MirrorHorizontal(benchmark::State& state) {
    TBuffor_Rysowania buffer;
    buffer.Fill(0xFF102030);
    for (auto _ : state) {
        // Each iteration mirrors the previous result; on a uniform buffer the content stays the
        // same.
        buffer.MirrorHorizontal(2048, 2048);
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_MirrorHorizontal)->Unit(benchmark::kMillisecond);

void BM_SetInteriorRGB(benchmark::State& state) {
    TBuffor_Rysowania buffer;
    for (auto _ : state) {
        // Times SetInteriorRGB over a fresh buffer, with its call repeated on the same buffer each
        // iteration.
        buffer.SetInteriorRGB(10, 20, 30);
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_SetInteriorRGB)->Unit(benchmark::kMillisecond);

} // namespace
