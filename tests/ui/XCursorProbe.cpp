/*
 * Asks the X server, through XFixes on Qt's X11 display, for the pointer's current cursor image
 * and copies its size and hot spot; returns false without X11, XFixes or an image.
 */
#include "XCursorProbe.h"

#include <QGuiApplication>

#include <X11/extensions/Xfixes.h>
#include <X11/Xlib.h>

bool ReadXCursor(XCursorShape& shape) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0, error = 0;
    if (!display || !XFixesQueryExtension(display, &event, &error)) return false;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return false;
    shape = {image->width, image->height, image->xhot, image->yhot};
    XFree(image);
    return true;
}
