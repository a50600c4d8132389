#include "render/gui/GLPresentPart.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>

#include <GL/glx.h>

#include <cstring>

namespace {
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
using QueryExtensions = const char* (*)(Display*, int);

struct Copier {
    const QOpenGLContext* Context = nullptr; // what `Copy` was looked up for
    CopySubBuffer Copy = nullptr;
    Display* X = nullptr;
};

// Looked up once per context: a dispatching GL library hands out a pointer for any name, so
// only the extension string says the copy exists.
CopySubBuffer lookUp(QOpenGLContext& context, Display*& display) {
    auto* glx = context.nativeInterface<QNativeInterface::QGLXContext>();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!glx || !x11 || !x11->display()) return nullptr;
    display = x11->display();
    auto query =
        reinterpret_cast<QueryExtensions>(context.getProcAddress("glXQueryExtensionsString"));
    if (!query) return nullptr;
    const char* extensions = query(display, DefaultScreen(display));
    const char* name = "GLX_MESA_copy_sub_buffer";
    for (const char* p = extensions; p && (p = std::strstr(p, name)); p += std::strlen(name)) {
        const char end = p[std::strlen(name)];
        if ((p == extensions || p[-1] == ' ') && (end == ' ' || end == '\0'))
            return reinterpret_cast<CopySubBuffer>(context.getProcAddress("glXCopySubBufferMESA"));
    }
    return nullptr;
}
} // namespace

bool CopyBackBufferPart(QOpenGLContext& context, QWindow& window, int x, int y, int w, int h) {
    static Copier copier;
    if (copier.Context != &context) {
        copier = {&context, nullptr, nullptr};
        copier.Copy = lookUp(context, copier.X);
    }
    if (!copier.Copy || !window.handle()) return false;
    // The GLX drawable of a Qt window on X is the X window itself. The copy flushes first.
    if (w > 0 && h > 0) copier.Copy(copier.X, GLXDrawable(window.winId()), x, y, w, h);
    return true;
}
