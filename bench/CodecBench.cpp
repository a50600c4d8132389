// Decoding a 2048x2048 photo with our codecs, side by side with the reference command-line
// decoders (libjpeg-turbo's djpeg, netpbm's pngtopnm and bmptopnm) reading the same files in
// the same run.
#include "photo/codecs/PictureDecoder.h"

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

constexpr int Side = MaxPictureSide;

// A photo-like picture: smooth gradients with a little sensor noise, so neither codec gets
// an unrealistically easy file. Written once per run, removed at exit.
struct Files {
    std::filesystem::path Dir;
    std::string Jpeg, Png, Bmp;
    bool Ok = false;

    Files() {
        Dir = std::filesystem::temp_directory_path() /
              ("carstyler-bench-codecs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        const std::string ppm = (Dir / "photo.ppm").string();
        Jpeg = (Dir / "photo.jpg").string();
        Png = (Dir / "photo.png").string();
        Bmp = (Dir / "photo.bmp").string();
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << Side << " " << Side << "\n255\n";
            uint32_t seed = 12345;
            std::string row(size_t(Side) * 3, '\0');
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int noise = int(seed >> 28) - 8;
                    row[size_t(x) * 3] = char(std::clamp(x / 9 + noise, 0, 255));
                    row[size_t(x) * 3 + 1] = char(std::clamp((x + y) / 17 + 40 + noise, 0, 255));
                    row[size_t(x) * 3 + 2] = char(std::clamp(220 - y / 10 + noise, 0, 255));
                }
                out.write(row.data(), std::streamsize(row.size()));
            }
        }
        Ok = std::system(("cjpeg -quality 90 -outfile " + Jpeg + " " + ppm).c_str()) == 0 &&
             std::system(("pnmtopng " + ppm + " > " + Png + " 2>/dev/null").c_str()) == 0 &&
             std::system(("ppmtobmp -bpp 24 " + ppm + " > " + Bmp + " 2>/dev/null").c_str()) == 0;
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

const Files& files() {
    static const Files f;
    return f;
}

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

double childCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The tool's own CPU time goes to the counter child_cpu_ms, comparable with our CPU column
// when other work shares the machine.
void runTool(benchmark::State& state, const std::string& command) {
    if (!files().Ok) {
        state.SkipWithError("cjpeg, pnmtopng or ppmtobmp missing: no fixtures");
        return;
    }
    const double before = childCpuMs();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuMs() - before, benchmark::Counter::kAvgIterations);
}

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
