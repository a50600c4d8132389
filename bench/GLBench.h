#pragma once
// The real GL drawing panel for benchmarks, with its background tiles and the five layers;
// GLBench.cpp provides main(). Run under Xvfb.
#include "render/FrameComposer.h"
#include "render/GLPanel.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>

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

// One shared fixture of type T per program, made on first use and destroyed by main().
template <class T> T& BenchFixture() {
    static T* fixture = [] {
        auto* made = new T();
        DestroyBeforeExit([made] { delete made; });
        return made;
    }();
    return *fixture;
}
