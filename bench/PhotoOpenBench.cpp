// Opening a 2048x2048 photo into the five layers on the real GL panel (decode, copy into the
// photo layer, resets, uploads of every tile), beside the reference decoders reading the same
// files. Run under Xvfb.
#include "BenchPhotos.h"
#include "GLBench.h"
#include "photo/PhotoImport.h"
#include "render/FrameComposer.h"
#include "render/GLFuncs.h"
#include "render/GLPanel.h"
#include "state/EditorState.h"

#include <QGuiApplication>
#include <QImage>

#include <GL/gl.h>

#include <memory>

namespace {

using Editor = GLBenchPanel;

Editor& editor() {
    static Editor e;
    return e;
}

void open(benchmark::State& st, const std::string& path) {
    if (!bench::files().Ok) {
        st.SkipWithError("no fixtures");
        return;
    }
    for (auto _ : st) {
        if (OpenFoto(editor().state, path) != PictureError::None) st.SkipWithError("open failed");
        glFinish();
    }
}

void BM_OpenJpeg2048(benchmark::State& st) { open(st, bench::files().Jpeg); }
void BM_Djpeg2048(benchmark::State& st) {
    bench::runTool(st, "djpeg -outfile /dev/null " + bench::files().Jpeg);
}
void BM_OpenPng2048(benchmark::State& st) { open(st, bench::files().Png); }
void BM_Pngtopnm2048(benchmark::State& st) {
    bench::runTool(st, "pngtopnm " + bench::files().Png + " > /dev/null");
}

#define OPEN_BENCH(fn)                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)

OPEN_BENCH(BM_OpenJpeg2048);
OPEN_BENCH(BM_Djpeg2048);
OPEN_BENCH(BM_OpenPng2048);
OPEN_BENCH(BM_Pngtopnm2048);

} // namespace
