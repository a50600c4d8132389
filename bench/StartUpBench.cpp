// The start timer's work, from its tick until the editor is on screen (texts, the four
// windows, GL surface, layers, catalogue, first track), set against the 1 s intro the user
// watches before it. The whole program as at run time; run under Xvfb.
#include "app/AppDir.h"
#include "app/FormBack.h"
#include "app/StartUp.h"
#include "render/GLFuncs.h"
#include "ui/MainEditor.h"
#include "ui/ResourceModule.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

void BM_StartTimerWork(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        auto program = std::make_unique<Program>(ProgramResources());
        program->Start();
        QApplication::processEvents();
        st.ResumeTiming();
        program->FormBack->StartTimerTimer();
        QWindow* editor = program->MainEditor->windowHandle();
        while (!editor || !editor->isExposed()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            editor = program->MainEditor->windowHandle();
        }
        st.PauseTiming();
        program.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_StartTimerWork)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The intro itself: the start timer's one second, for the ratio in the same table.
void BM_Intro(benchmark::State& st) {
    for (auto _ : st) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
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
