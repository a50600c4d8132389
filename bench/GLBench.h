#pragma once
// The real GL drawing panel for benchmarks, with its background tiles and the five layers;
// GLBench.cpp provides main(). Run under Xvfb.
#include "render/gui/FrameComposer.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

struct GLBenchPanel {
    GLBenchPanel();

    TGLPanel panel;
    EditorState state;
    std::unique_ptr<FrameComposer> composer;
};

// Windows and GL objects must go before the application object does: main() destroys
// everything registered here, newest first, before it returns.
void DestroyBeforeExit(std::function<void()> destroy);

// A ratio of two benchmarks' times (medians when repeated) printed after the run; call
// before main() runs them, e.g. from a static initialiser.
// `counter` names a counter to compare instead of the real time.
bool ReportRatio(const char* label, const char* ours, const char* anchor,
                 const char* counter = nullptr);

// One shared fixture of type T per program, made on first use and destroyed by main().
template <class T> T& BenchFixture() {
    static T* fixture = [] {
        auto* made = new T();
        DestroyBeforeExit([made] { delete made; });
        return made;
    }();
    return *fixture;
}

// CPU time of the whole process (the GL driver's threads included) per iteration, as the
// counter process_cpu_ms: what the work costs even when other programs share the machine.
class ProcessCpu {
public:
    explicit ProcessCpu(benchmark::State& state) : state_(state), start_(now()) {}
    ~ProcessCpu() {
        state_.counters["process_cpu_ms"] =
            benchmark::Counter(now() - start_, benchmark::Counter::kAvgIterations);
    }
    ProcessCpu(const ProcessCpu&) = delete;
    ProcessCpu& operator=(const ProcessCpu&) = delete;

    static double now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }

private:
    benchmark::State& state_;
    double start_;
};
