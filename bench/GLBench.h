#pragma once
// The real GL drawing panel for benchmarks, with its background tiles and the five layers;
// GLBench.cpp provides main(). Run under Xvfb.
#include "render/FrameComposer.h"
#include "render/GLPanel.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>

#include <memory>

struct GLBenchPanel {
    GLBenchPanel();

    TGLPanel panel;
    EditorState state;
    std::unique_ptr<FrameComposer> composer;
};
