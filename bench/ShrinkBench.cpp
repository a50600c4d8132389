// Decoding a 12-megapixel camera photo (4032x3024, quality 90) shrunk to fit the layers
// (2048x1536), the decode alone, side by side with libjpeg-turbo's djpeg decoding the same
// file at half size (2016x1512) in the same run; and the peak memory each needs for it (the
// full-size picture would be 35 MB). The whole open, layers and frame included, is in
// bench_photo_open.
#include "BenchPhotos.h"
#include "photo/codecs/PictureDecoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Width = bench::PhoneFile::Width, Height = bench::PhoneFile::Height;

const bench::PhoneFile& photo() {
    return bench::phone();
}

// Runs djpeg directly (no shell), waits, and returns its resource use.
bool runDjpeg(rusage& usage) {
    const std::string file = photo().Jpeg;
    const char* argv[] = {"djpeg", "-scale", "1/2", "-outfile", "/dev/null", file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_DecodeShrunkJpeg4032(benchmark::State& state) {
    if (!photo().Ok) {
        state.SkipWithError("cjpeg missing: no fixture");
        return;
    }
    for (auto _ : state) {
        DecodeResult result = DecodePhoto(photo().Jpeg, true);
        if (!result.Ok() || result.Picture.Width != 2048 || result.Picture.Height != 1536)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(result.Picture.Bgr.data());
    }
}

// The tool's own CPU time goes to child_cpu_ms, comparable with our CPU column when other
// work shares the machine.
void BM_DjpegHalf4032(benchmark::State& state) {
    if (!photo().Ok) {
        state.SkipWithError("cjpeg missing: no fixture");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        rusage usage{};
        if (!runDjpeg(usage)) state.SkipWithError("djpeg failed");
        cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

long long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
    return -1;
}

// A process's peak resident size counts the memory of whatever it was forked or spawned
// from, so our open is measured inside a fresh copy of this program (its high-water mark
// before and after), and djpeg under GNU time, which forks it from a small process.
void measureAndExit(const char* photoPath, const char* outPath) {
    const long long before = statusKb("VmHWM");
    {
        DecodeResult result = DecodePhoto(photoPath, true);
        if (!result.Ok()) _exit(1);
    }
    std::ofstream(outPath) << statusKb("VmHWM") - before << "\n";
    _exit(0);
}

const int measureIfAsked = [] {
    const char* photoPath = std::getenv("CARSTYLER_BENCH_PEAK_PHOTO");
    const char* outPath = std::getenv("CARSTYLER_BENCH_PEAK_OUT");
    if (photoPath && outPath) measureAndExit(photoPath, outPath);
    return 0;
}();

// djpeg's peak in KB with the given arguments, or -1 without GNU time.
long long djpegPeakKb(const std::string& arguments, const std::string& out) {
    const std::string command =
        "/usr/bin/time -f %M -o " + out + " djpeg " + arguments + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    long long kb = -1;
    std::ifstream(out) >> kb;
    return kb;
}

// Peak memory of one open (what it adds to the process), beside djpeg's for the same file
// (its peak less that of djpeg printing its version), both from a fresh process.
void BM_PeakMemoryOpenShrunk4032(benchmark::State& state) {
    if (!photo().Ok) {
        state.SkipWithError("cjpeg missing: no fixture");
        return;
    }
    const std::string out = (photo().Dir / "peaks.txt").string();
    long long ours = -1, djpeg = -1, djpegBase = -1;
    for (auto _ : state) {
        const std::string photoVar = "CARSTYLER_BENCH_PEAK_PHOTO=" + photo().Jpeg;
        const std::string outVar = "CARSTYLER_BENCH_PEAK_OUT=" + out;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(const_cast<char*>(photoVar.c_str()));
        env.push_back(const_cast<char*>(outVar.c_str()));
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("measuring child failed");
            break;
        }
        std::ifstream(out) >> ours;
        djpeg = djpegPeakKb("-scale 1/2 -outfile /dev/null " + photo().Jpeg, out);
        djpegBase = djpegPeakKb("-version", out);
    }
    state.counters["open_peak_MB"] = double(ours) / 1024.0;
    if (djpeg >= 0 && djpegBase >= 0)
        state.counters["djpeg_peak_MB"] = double(djpeg - djpegBase) / 1024.0;
    state.counters["full_size_MB"] = double(Width) * Height * 3 / (1024.0 * 1024.0);
}

// Wall time: djpeg runs in a child process whose CPU time this one does not see.
#define SHRINK_BENCH(fn)                                                                           \
    BENCHMARK(fn)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->MinTime(0.5)                                                                             \
        ->Repetitions(7)                                                                           \
        ->ReportAggregatesOnly(true)

SHRINK_BENCH(BM_DecodeShrunkJpeg4032);
SHRINK_BENCH(BM_DjpegHalf4032);
BENCHMARK(BM_PeakMemoryOpenShrunk4032)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
