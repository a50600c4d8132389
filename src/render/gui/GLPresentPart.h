#pragma once

class QOpenGLContext;
class QWindow;

// Copies the device-pixel box (x, y from the bottom left) of `window`'s back buffer to the
// window without a swap, when the context's window system offers it; false otherwise. Kept
// apart from GLFuncs.cpp so the X headers' macros reach no other code.
bool CopyBackBufferPart(QOpenGLContext& context, QWindow& window, int x, int y, int w, int h);
