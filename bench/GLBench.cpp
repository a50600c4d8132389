#include "GLBench.h"

#include "render/GLFuncs.h"

#include <QGuiApplication>
#include <QImage>

GLBenchPanel::GLBenchPanel() {
    panel.resize(847, 601);
    panel.show();
    while (!panel.isExposed()) QGuiApplication::processEvents();
    InitGLSurface(847, 601, &panel);
    composer = std::make_unique<FrameComposer>(state, nullptr);
    QImage background(1024, 768, QImage::Format_RGB888);
    background.fill(Qt::darkGray);
    composer->CreateBackTiles(background, QPoint(162, 154));
    composer->CreateLayers();
}

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseGLSurface();
    return 0;
}
