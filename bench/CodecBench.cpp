// Decoding a 2048x2048 photo with our codecs, side by side with the reference command-line
// decoders (libjpeg-turbo's djpeg, netpbm's pngtopnm and bmptopnm) reading the same files in
// the same run.
#include "BenchPhotos.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::files;

void decode(benchmark::State& state, const std::string& path) {
    if (!files().Ok) {
        state.SkipWithError("cjpeg, pnmtopng or ppmtobmp missing: no fixtures");
        return;
    }
    for (auto _ : state) {
        DecodeResult result = DecodePicture(path);
        if (!result.Ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(result.Picture.Bgr.data());
    }
}

using bench::runTool;

void BM_DecodeJpeg2048(benchmark::State& state) {
    decode(state, files().Jpeg);
}
void BM_Djpeg2048(benchmark::State& state) {
    runTool(state, "djpeg -outfile /dev/null " + files().Jpeg);
}
void BM_DecodePng2048(benchmark::State& state) {
    decode(state, files().Png);
}
void BM_Pngtopnm2048(benchmark::State& state) {
    runTool(state, "pngtopnm " + files().Png + " > /dev/null");
}
void BM_DecodeBmp2048(benchmark::State& state) {
    decode(state, files().Bmp);
}
void BM_Bmptopnm2048(benchmark::State& state) {
    runTool(state, "bmptopnm " + files().Bmp + " > /dev/null 2>&1");
}

// Wall time: the tools run in a child process whose CPU time the parent does not see.
#define CODEC_BENCH(fn)                                                                            \
    BENCHMARK(fn)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->MinTime(0.5)                                                                             \
        ->Repetitions(7)                                                                           \
        ->ReportAggregatesOnly(true)

CODEC_BENCH(BM_DecodeJpeg2048);
CODEC_BENCH(BM_Djpeg2048);
CODEC_BENCH(BM_DecodePng2048);
CODEC_BENCH(BM_Pngtopnm2048);
CODEC_BENCH(BM_DecodeBmp2048);
CODEC_BENCH(BM_Bmptopnm2048);

} // namespace
