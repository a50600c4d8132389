// Opening a photo as the user does, beside djpeg run as a process on the same file. Every
// figure of ours comes from bench_open_driver, the editor started in a new process, opening
// the photo through the Open action up to the frame that shows it:
// - First: the first open in a new process, the page cache emptied before (as root), so the
//   decoder's and the editor's first touches of memory, textures and files all count;
// - Later: the opens after it in the same process.
// The anchors run with the page cache emptied (cold) or not, to match. CPU counts every
// thread of each process (counter cpu_ms); the ratios at the end compare it. Run under Xvfb.
#include "BenchPhotos.h"
#include "GLBench.h"
#include "ProcessRun.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int LaterOpens = 5;

struct Open {
    double WallMs = 0, CpuMs = 0;
};

// The driver's opens of `photo`, first to last; empty when it failed.
std::vector<Open> driverOpens(const std::string& photo, int opens) {
    const bench::ProcessRun run = bench::RunProcess({OPEN_DRIVER, photo, std::to_string(opens)});
    std::vector<Open> result;
    if (!run.Ok) return result;
    for (const std::string& line : run.Lines) {
        std::istringstream in(line);
        std::string word;
        int n = 0;
        Open open;
        if (in >> word >> n >> open.WallMs >> open.CpuMs && word == "open") result.push_back(open);
    }
    return result;
}

void label(benchmark::State& st, bool cold, bool dropped) {
    if (cold) st.SetLabel(dropped ? "page cache dropped" : "page cache kept: not allowed here");
}

bool fixture(benchmark::State& st, bool ok) {
    if (!ok) st.SkipWithError("cjpeg, pnmtopng or ppmtobmp missing: no fixtures");
    return ok;
}

// One new process per iteration; its first open is timed.
void firstOpen(benchmark::State& st, const std::string& photo) {
    double cpu = 0;
    bool dropped = true;
    for (auto _ : st) {
        dropped = bench::DropPageCache() && dropped;
        const std::vector<Open> opens = driverOpens(photo, 1);
        if (opens.empty()) return st.SkipWithError("the driver failed");
        st.SetIterationTime(opens[0].WallMs / 1e3);
        cpu += opens[0].CpuMs;
    }
    st.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    label(st, true, dropped);
}

// One process per repetition; each iteration is one of its later opens.
void laterOpens(benchmark::State& st, const std::string& photo) {
    const std::vector<Open> opens = driverOpens(photo, 1 + int(st.max_iterations));
    if (opens.size() != size_t(1 + st.max_iterations)) return st.SkipWithError("the driver failed");
    size_t n = 1;
    double cpu = 0;
    for (auto _ : st) {
        st.SetIterationTime(opens[n].WallMs / 1e3);
        cpu += opens[n++].CpuMs;
    }
    st.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void tool(benchmark::State& st, const std::vector<std::string>& command, bool cold) {
    double cpu = 0;
    bool dropped = true;
    for (auto _ : st) {
        if (cold) dropped = bench::DropPageCache() && dropped;
        const bench::ProcessRun run = bench::RunProcess(command);
        if (!run.Ok) return st.SkipWithError("the anchor failed");
        st.SetIterationTime(run.WallMs / 1e3);
        cpu += run.CpuMs;
    }
    st.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    label(st, cold, dropped);
}

const std::string& jpeg() {
    return bench::files().Jpeg;
}
const std::string& phoneJpeg() {
    return bench::phone().Jpeg;
}

void BM_OpenJpeg2048First(benchmark::State& st) {
    if (fixture(st, bench::files().Ok)) firstOpen(st, jpeg());
}
void BM_OpenJpeg2048Later(benchmark::State& st) {
    if (fixture(st, bench::files().Ok)) laterOpens(st, jpeg());
}
void BM_DjpegProcess2048Cold(benchmark::State& st) {
    if (fixture(st, bench::files().Ok)) tool(st, {"djpeg", "-outfile", "/dev/null", jpeg()}, true);
}
void BM_DjpegProcess2048(benchmark::State& st) {
    if (fixture(st, bench::files().Ok)) tool(st, {"djpeg", "-outfile", "/dev/null", jpeg()}, false);
}
void BM_OpenPng2048Later(benchmark::State& st) {
    if (fixture(st, bench::files().Ok)) laterOpens(st, bench::files().Png);
}
void BM_PngtopnmProcess2048(benchmark::State& st) {
    if (fixture(st, bench::files().Ok))
        tool(st, {"sh", "-c", "pngtopnm " + bench::files().Png + " > /dev/null"}, false);
}

// A 4032x3024 phone photo: the whole open, shrunk to 2048x1536 into the layers and shown.
void BM_OpenShrunkJpeg4032First(benchmark::State& st) {
    if (fixture(st, bench::phone().Ok)) firstOpen(st, phoneJpeg());
}
void BM_OpenShrunkJpeg4032Later(benchmark::State& st) {
    if (fixture(st, bench::phone().Ok)) laterOpens(st, phoneJpeg());
}
void BM_DjpegHalfProcess4032Cold(benchmark::State& st) {
    if (fixture(st, bench::phone().Ok))
        tool(st, {"djpeg", "-scale", "1/2", "-outfile", "/dev/null", phoneJpeg()}, true);
}
void BM_DjpegHalfProcess4032(benchmark::State& st) {
    if (fixture(st, bench::phone().Ok))
        tool(st, {"djpeg", "-scale", "1/2", "-outfile", "/dev/null", phoneJpeg()}, false);
}

// A new process is slow to start: few iterations, medians over repetitions.
#define FIRST_BENCH(fn)                                                                            \
    BENCHMARK(fn)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(1)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)
#define LATER_BENCH(fn)                                                                            \
    BENCHMARK(fn)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(LaterOpens)                                                                   \
        ->Repetitions(3)                                                                           \
        ->ReportAggregatesOnly(true)

FIRST_BENCH(BM_OpenJpeg2048First);
FIRST_BENCH(BM_DjpegProcess2048Cold);
LATER_BENCH(BM_OpenJpeg2048Later);
LATER_BENCH(BM_DjpegProcess2048);
LATER_BENCH(BM_OpenPng2048Later);
LATER_BENCH(BM_PngtopnmProcess2048);
FIRST_BENCH(BM_OpenShrunkJpeg4032First);
FIRST_BENCH(BM_DjpegHalfProcess4032Cold);
LATER_BENCH(BM_OpenShrunkJpeg4032Later);
LATER_BENCH(BM_DjpegHalfProcess4032);

[[maybe_unused]] const bool ratios =
    ReportRatio("first open / djpeg cold (CPU)", "BM_OpenJpeg2048First", "BM_DjpegProcess2048Cold",
                "cpu_ms") &&
    ReportRatio("first open / djpeg cold (wall)", "BM_OpenJpeg2048First",
                "BM_DjpegProcess2048Cold") &&
    ReportRatio("later open / djpeg (CPU)", "BM_OpenJpeg2048Later", "BM_DjpegProcess2048",
                "cpu_ms") &&
    ReportRatio("later PNG open / pngtopnm (CPU)", "BM_OpenPng2048Later", "BM_PngtopnmProcess2048",
                "cpu_ms") &&
    ReportRatio("phone photo first open / djpeg -scale 1/2 cold (CPU)",
                "BM_OpenShrunkJpeg4032First", "BM_DjpegHalfProcess4032Cold", "cpu_ms") &&
    ReportRatio("phone photo later open / djpeg -scale 1/2 (CPU)", "BM_OpenShrunkJpeg4032Later",
                "BM_DjpegHalfProcess4032", "cpu_ms");

} // namespace
