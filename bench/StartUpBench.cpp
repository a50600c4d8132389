// The editor's start in a new process, from the spawn until its first frame is on screen
// (Qt, texts, the four windows, GL surface, layers, catalogue, first track), set against the
// 1 s intro the user watches meanwhile; the intro's own wait is left out. Cold: the page cache
// emptied before (as root), so the libraries and data files come from disk. CPU counts every
// thread of the process (counter cpu_ms). Run under Xvfb.
#include "ProcessRun.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

void startUp(benchmark::State& st, bool cold) {
    double cpu = 0;
    bool dropped = true;
    for (auto _ : st) {
        if (cold) dropped = bench::DropPageCache() && dropped;
        const bench::ProcessRun run = bench::RunProcess({OPEN_DRIVER});
        double wall = -1, cpuMs = 0;
        std::string word;
        if (run.Ok && !run.Lines.empty()) std::istringstream(run.Lines[0]) >> word >> wall >> cpuMs;
        if (word != "started" || wall < 0) return st.SkipWithError("the driver failed");
        st.SetIterationTime(wall / 1e3);
        cpu += cpuMs;
    }
    st.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    if (cold) st.SetLabel(dropped ? "page cache dropped" : "page cache kept: not allowed here");
}

void BM_StartUpNewProcess(benchmark::State& st) {
    startUp(st, false);
}
void BM_StartUpNewProcessCold(benchmark::State& st) {
    startUp(st, true);
}
BENCHMARK(BM_StartUpNewProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpNewProcessCold)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The intro itself: the start timer's one second, for the ratio in the same table.
void BM_Intro(benchmark::State& st) {
    for (auto _ : st)
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}
BENCHMARK(BM_Intro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"start in a new process / intro", "BM_StartUpNewProcess", "BM_Intro"},
        {"cold start in a new process / intro", "BM_StartUpNewProcessCold", "BM_Intro"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
