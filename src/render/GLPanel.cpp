#include "render/GLPanel.h"

#include "render/GLFuncs.h"

#include <QSurfaceFormat>

TGLPanel::TGLPanel() {
    setSurfaceType(QSurface::OpenGLSurface);
    // The panel must not take the keyboard from the editor's one focus control.
    setFlag(Qt::WindowDoesNotAcceptFocus);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(16);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
}

// The context must not outlive the window it draws on.
TGLPanel::~TGLPanel() {
    if (GLWindow() == this) CloseGLSurface();
}
