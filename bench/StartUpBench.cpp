// The start timer's work, from its tick until the editor is on screen (texts, the four
// windows, GL surface, layers, catalogue, first track), set against the 1 s intro the user
// watches before it. The whole program as at run time; run under Xvfb.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace {

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The counter process_cpu_ms is the CPU the whole process spent in the timed part, a
// figure that holds when other programs share the machine.
void BM_StartTimerWork(benchmark::State& st) {
    double cpuMs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto program = std::make_unique<Program>(ProgramResources());
        program->Start();
        QApplication::processEvents();
        st.ResumeTiming();
        const double cpu0 = processCpuMs();
        program->FormBack->StartTimerTimer();
        QWindow* editor = program->MainEditor->windowHandle();
        while (!editor || !editor->isExposed()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            editor = program->MainEditor->windowHandle();
        }
        cpuMs += processCpuMs() - cpu0;
        st.PauseTiming();
        program.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartTimerWork)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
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
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetAppDirForTesting(CARSTYLER_APP_DIR);
    InitArtworkResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
