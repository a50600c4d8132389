// Opening a 2048x2048 photo into the five layers on the real GL panel (decode, copy into the
// photo layer, resets, uploads), beside the reference decoders reading the same files, in one
// run. Cold: the first open after start, into layers that have never held a photo (fresh
// memory, no tile textures yet). Warm: the same file opened again. Run under Xvfb.
#include "BenchPhotos.h"
#include "GLBench.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"

#include <QGuiApplication>
#include <QImage>

#include <GL/gl.h>

#include <memory>

namespace {

GLBenchPanel& editor() {
    return BenchFixture<GLBenchPanel>();
}

bool fixtures(benchmark::State& st) {
    if (bench::files().Ok) return true;
    st.SkipWithError("cjpeg, pnmtopng or ppmtobmp missing: no fixtures");
    return false;
}

void warm(benchmark::State& st, const std::string& path) {
    if (!fixtures(st)) return;
    OpenFoto(editor().state, path); // the first open is the cold one
    glFinish();
    ProcessCpu cpu(st);
    for (auto _ : st) {
        if (OpenFoto(editor().state, path) != PictureError::None) st.SkipWithError("open failed");
        glFinish();
    }
}

// Each iteration opens into a new state with new layers, as the editor has right after
// start; their textures are released afterwards, outside the timing.
void cold(benchmark::State& st, const std::string& path) {
    if (!fixtures(st)) return;
    GLBenchPanel& panel = editor();
    double cpuMs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto state = std::make_unique<EditorState>();
        CreatePanelLayers(state->Layers);
        glFinish();
        st.ResumeTiming();
        const double cpu0 = ProcessCpu::now();
        if (OpenFoto(*state, path) != PictureError::None) st.SkipWithError("open failed");
        glFinish();
        cpuMs += ProcessCpu::now() - cpu0;
        st.PauseTiming();
        for (TBuffor_Rysowania* layer : state->Layers.All())
            layer->ReleaseTextures();
        state.reset();
        st.ResumeTiming();
    }
    (void)panel;
    st.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void BM_OpenJpeg2048Cold(benchmark::State& st) {
    cold(st, bench::files().Jpeg);
}
void BM_OpenJpeg2048Warm(benchmark::State& st) {
    warm(st, bench::files().Jpeg);
}
void BM_Djpeg2048(benchmark::State& st) {
    bench::runTool(st, "djpeg -outfile /dev/null " + bench::files().Jpeg);
}
void BM_OpenPng2048Warm(benchmark::State& st) {
    warm(st, bench::files().Png);
}
void BM_Pngtopnm2048(benchmark::State& st) {
    bench::runTool(st, "pngtopnm " + bench::files().Png + " > /dev/null");
}

#define OPEN_BENCH(fn)                                                                             \
    BENCHMARK(fn)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

OPEN_BENCH(BM_OpenJpeg2048Cold);
OPEN_BENCH(BM_OpenJpeg2048Warm);
OPEN_BENCH(BM_Djpeg2048);
OPEN_BENCH(BM_OpenPng2048Warm);
OPEN_BENCH(BM_Pngtopnm2048);

} // namespace
