/*
 * Keeps two program-wide lists, the ratios to print and the destroyers to run, that static
 * initialisers and fixtures fill before main() starts the benchmarks. main() sets the surface
 * format, makes the Qt application, and runs the benchmarks through the ratio reporter only when a
 * ratio was registered. It then runs the destroyers newest first and closes the GL surface, so
 * every panel and GL object goes before the application object does.
 */
#include "GLBench.h"

#include "RatioReporter.h"

#include "render/gui/GLFuncs.h"

#include <QGuiApplication>
#include <QImage>

#include <vector>

namespace {
// A function-local static, so registrations made from other files' static initialisers find the
// list built whatever their order.
std::vector<std::function<void()>>& destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}
std::vector<RatioReporter::Ratio>& ratios() {
    static std::vector<RatioReporter::Ratio> list;
    return list;
}
} // namespace

// Returns true only so a call can initialise a static bool at namespace scope.
bool ReportRatio(const char* label, const char* ours, const char* anchor, const char* counter) {
    ratios().push_back({label, ours, anchor, counter});
    return true;
}

void DestroyBeforeExit(std::function<void()> destroy) {
    destroyers().push_back(std::move(destroy));
}

GLBenchPanel::GLBenchPanel() {
    panel.resize(847, 601);
    panel.show();
    // Waits until the window is exposed before the GL surface is set up on it.
    while (!panel.isExposed())
        QGuiApplication::processEvents();
    InitGLSurface(847, 601, &panel);
    composer = std::make_unique<FrameComposer>(state, nullptr);
    QImage background(1024, 768, QImage::Format_RGB888);
    background.fill(Qt::darkGray);
    composer->CreateBackTiles(background, QPoint(162, 154));
    CreatePanelLayers(state.Layers);
}

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (ratios().empty()) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter(ratios());
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    // Back then pop gives newest first; the loop rechecks emptiness, so a destroyer that registers
    // another also has it run.
    while (!destroyers().empty()) {
        destroyers().back()();
        destroyers().pop_back();
    }
    CloseGLSurface();
    return 0;
}
