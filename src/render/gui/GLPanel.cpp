#include "render/gui/GLPanel.h"

#include "render/gui/GLFuncs.h"

#include <QSurfaceFormat>

TGLPanel::TGLPanel() {
    setSurfaceType(QSurface::OpenGLSurface);
    // The panel must not take the keyboard from the editor's one focus control.
    setFlag(Qt::WindowDoesNotAcceptFocus);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(0); // nothing is depth-tested: no depth buffer to clear
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
}

// The context must not outlive the window it draws on.
TGLPanel::~TGLPanel() {
    if (GLWindow() == this) CloseGLSurface();
}

void TGLPanel::exposeEvent(QExposeEvent* event) {
    exposed_ = true;
    QWindow::exposeEvent(event);
}

void TGLPanel::resizeEvent(QResizeEvent* event) {
    exposed_ = true;
    QWindow::resizeEvent(event);
}
