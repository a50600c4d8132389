#include "render/gui/GLFuncs.h"

#include "photo/Bitmap24.h"
#include "render/gui/GLPresentPart.h"
#include "render/TileLevels.h"
#include "render/TileSink.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QWindow>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {
struct Surface {
    QWindow* Window = nullptr;
    std::unique_ptr<QOpenGLContext> Context;
    SurfaceSize Size;
    uint64_t Generation = 0;
    // The window's size at the last swap, and whether that swap was the first at a new size.
    QSize SwappedSize;
    bool SwappedAtNewSize = false;
};
Surface& surface() {
    static Surface s;
    return s;
}

// Drawing coordinates are the panel's logical pixels. On screen they cover the window's device
// pixels (a 200% desktop doubles them); an offscreen target has one pixel per logical pixel,
// so the rendered picture is the same at every desktop scale.
void setViewport() {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const QWindow* window = surface().Window;
    const qreal scale = (target == 0 && window) ? window->devicePixelRatio() : 1.0;
    const SurfaceSize size = surface().Size;
    glViewport(0, 0, int(std::lround(size.Width * scale)), int(std::lround(size.Height * scale)));
}

void setTextureParameters(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Edge clamp: Mesa blends a border colour into the edges of the older clamp mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

uint32_t newTexture(bool smooth) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    setTextureParameters(smooth);
    return name;
}

class GLTiles final : public TileSink {
public:
    uint32_t CreateTile(const uint8_t* rgba, int rowPixels) override {
        const uint32_t name = newTexture(false);
        specify(rgba, rowPixels);
        // Room for the reduced levels from the start: adding them later would make Mesa
        // rebuild the texture's storage.
        for (int level = 1; level <= TileLevels::Count; ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, TileLevels::Side(level),
                         TileLevels::Side(level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        return name;
    }
    // A partial update of the existing storage: same result as re-specifying the level,
    // but Mesa skips reallocating it (about 40 times faster here).
    void UpdateTile(uint32_t texture, const uint8_t* rgba, int rowPixels) override {
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    void UpdateTileLevels(uint32_t texture, const TileLevels& levels) override {
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        for (int level = 1; level <= TileLevels::Count; ++level)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, TileLevels::Side(level),
                            TileLevels::Side(level), GL_RGBA, GL_UNSIGNED_BYTE,
                            levels.Level(level));
    }
    void DeleteTile(uint32_t texture) override {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    // Few colours fill whole tiles (empty layers, the tint colour); a handful of shared
    // textures covers them, and beyond that tiles simply get their own.
    uint32_t UniformTile(uint32_t value) override {
        for (const auto& [v, name] : uniform_)
            if (v == value) return name;
        if (uniform_.size() >= 16 || !HasGLSurface()) return 0;
        const std::vector<uint32_t> words(256 * 256, value);
        const uint32_t name = newTexture(false);
        specify(reinterpret_cast<const uint8_t*>(words.data()), 256);
        for (int level = 1; level <= TileLevels::Count; ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, TileLevels::Side(level),
                         TileLevels::Side(level), 0, GL_RGBA, GL_UNSIGNED_BYTE, words.data());
        uniform_.emplace_back(value, name);
        return name;
    }
    // The context and its textures are gone: the next surface starts without shared tiles.
    void Forget() { uniform_.clear(); }

private:
    static void specify(const uint8_t* rgba, int rowPixels) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    std::vector<std::pair<uint32_t, uint32_t>> uniform_; // colour word, texture
};

GLTiles& glTiles() {
    static GLTiles tiles;
    return tiles;
}
} // namespace

void SetDefaultSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
}

int32_t InitGLSurface(int32_t width, int32_t height, QWindow* window) {
    CloseGLSurface();
    if (!window) return E_FAIL;
    // Software GL sizes its buffers from the window when the context first binds to it.
    window->resize(width, height);
    window->create();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(window->requestedFormat());
    if (!context->create()) return E_FAIL;
    if (!context->makeCurrent(window)) return E_FAIL;
    surface().Context = std::move(context);
    surface().Window = window;
    surface().SwappedSize = window->size();
    ++surface().Generation;
    SetOrtho2D(width, height);
    glEnable(GL_TEXTURE_2D);
    return 0;
}

SurfaceSize GLSurfaceSize() {
    return surface().Size;
}

void SetOrtho2D(int32_t width, int32_t height) {
    surface().Size = {width, height};
    setViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool HasGLSurface() {
    return surface().Context != nullptr;
}

QWindow* GLWindow() {
    return surface().Window;
}

bool MakeGLCurrent() {
    Surface& s = surface();
    if (!s.Context) return false;
    if (QOpenGLContext::currentContext() == s.Context.get()) return true;
    return s.Context->makeCurrent(s.Window);
}

void SetClearColor(float red, float green, float blue, float alpha) {
    if (HasGLSurface()) glClearColor(red, green, blue, alpha);
}

void ClearScene() {
    // Re-stating the viewport makes Mesa re-read the window's size, so a window that was
    // resized (or embedded) after the context was made gets full-size buffers.
    setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void ResumeScene() {
    setViewport();
    glLoadIdentity();
}

void PresentScene() {
    glFlush();
    Surface& s = surface();
    // Swapping to a window that is not on screen is undefined in Qt; the next frame redraws.
    if (!s.Context || !s.Window || !s.Window->isExposed()) return;
    s.Context->swapBuffers(s.Window);
    // Software GL learns a window's new size only at a swap: the frame just swapped may have
    // been drawn into buffers of the old size, showing a corner of the picture.
    if (s.Window->size() != s.SwappedSize) {
        s.SwappedSize = s.Window->size();
        s.SwappedAtNewSize = true;
    }
}

bool TakeSwappedAtNewSize() {
    Surface& s = surface();
    return std::exchange(s.SwappedAtNewSize, false);
}

void CloseGLSurface() {
    Surface& s = surface();
    if (s.Context) s.Context->doneCurrent();
    s.Context.reset();
    glTiles().Forget();
    s.Window = nullptr;
}

namespace {
// Device pixels of the colour buffer drawn into, as setViewport sets them.
std::pair<int, int> sceneDevicePixels() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[2], viewport[3]};
}
} // namespace

namespace {
// The w x h device pixels from (x, y) (counted from the bottom left) of the colour buffer
// drawn into, copied into `texture` (0 makes one; another size re-makes its storage).
uint32_t copyToTexture(uint32_t texture, int x, int y, int w, int h) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (!texture) texture = newTexture(false);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint heldW = 0, heldH = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &heldW);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &heldH);
    if (heldW != w || heldH != h)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (target == 0) glReadBuffer(GL_BACK);
    if (w > 0 && h > 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    return texture;
}
} // namespace

uint32_t KeepScene(uint32_t texture) {
    const auto [w, h] = sceneDevicePixels();
    return copyToTexture(texture, 0, 0, w, h);
}

namespace {
// Draws the part left..right x top..bottom (logical pixels) of a texture holding a picture of
// the whole surface, in place; the picture's first row is the surface's bottom one, or with
// `topRowFirst` its top one.
void drawSurfacePicture(uint32_t texture, float left, float top, float right, float bottom,
                        bool topRowFirst = false) {
    const SurfaceSize size = surface().Size;
    const float W = float(size.Width), H = float(size.Height);
    auto t = [&](float y) { return topRowFirst ? y / H : 1 - y / H; };
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_POLYGON);
    glTexCoord2f(left / W, t(bottom));
    glVertex2f(left, bottom);
    glTexCoord2f(right / W, t(bottom));
    glVertex2f(right, bottom);
    glTexCoord2f(right / W, t(top));
    glVertex2f(right, top);
    glTexCoord2f(left / W, t(top));
    glVertex2f(left, top);
    glEnd();
    glPopMatrix();
}
} // namespace

void RestoreScene(uint32_t texture) {
    const SurfaceSize size = surface().Size;
    if (size.Width <= 0 || size.Height <= 0) return;
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    drawSurfacePicture(texture, 0, 0, float(size.Width), float(size.Height));
    if (blending) glEnable(GL_BLEND);
}

uint64_t GLSurfaceGeneration() {
    return surface().Generation;
}

void SetGroupBlending(bool group) {
    if (group)
        QOpenGLContext::currentContext()->functions()->glBlendFuncSeparate(
            GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

OffscreenScene::~OffscreenScene() {
    // Without the context (the program ending, another surface) the names went with it.
    if (framebuffer_ && surface_ == surface().Generation && MakeGLCurrent()) {
        QOpenGLContext::currentContext()->functions()->glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
}

bool OffscreenScene::Begin(const SurfaceRect* only) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return false;
    QOpenGLFunctions& gl = *context->functions();
    const auto [w, h] = sceneDevicePixels();
    if (w <= 0 || h <= 0) return false;
    if (surface_ != surface().Generation) framebuffer_ = texture_ = 0;
    surface_ = surface().Generation;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousTarget_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    if (!framebuffer_) {
        gl.glGenFramebuffers(1, &framebuffer_);
        texture_ = newTexture(false);
        width_ = height_ = 0;
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (w != width_ || h != height_) {
        only = nullptr; // new storage: nothing to keep
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        width_ = w;
        height_ = h;
        if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            width_ = height_ = 0;
            gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousTarget_));
            return false;
        }
    }
    // The surface's own viewport in device pixels, whatever the target: the picture lands
    // on the surface pixel for pixel.
    glViewport(0, 0, w, h);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    previousScissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, previousScissorBox_);
    if (only) {
        // Scissor boxes count device pixels from the picture's first row.
        const SurfaceSize size = surface().Size;
        const double sx = double(w) / std::max(size.Width, 1),
                     sy = double(h) / std::max(size.Height, 1);
        const int x0 = std::clamp(int(std::floor(only->Left * sx)), 0, w);
        const int x1 = std::clamp(int(std::ceil(only->Right * sx)), x0, w);
        const int y0 = std::clamp(int(std::floor(only->Top * sy)), 0, h);
        const int y1 = std::clamp(int(std::ceil(only->Bottom * sy)), y0, h);
        glScissor(x0, RowsAsWindow ? y0 : h - y1, x1 - x0, y1 - y0);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (RowsAsWindow) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, surface().Size.Width, 0, surface().Size.Height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    return true;
}

void OffscreenScene::End() {
    if (RowsAsWindow) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glScissor(previousScissorBox_[0], previousScissorBox_[1], previousScissorBox_[2],
              previousScissorBox_[3]);
    if (!previousScissor_) glDisable(GL_SCISSOR_TEST);
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                     GLuint(previousTarget_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
               previousViewport_[3]);
}

void OffscreenScene::Show(bool over, float left, float top, float right, float bottom) const {
    const SurfaceSize size = surface().Size;
    if (!texture_ || size.Width <= 0 || size.Height <= 0) return;
    left = std::clamp(left, 0.0f, float(size.Width));
    right = std::clamp(right, left, float(size.Width));
    top = std::clamp(top, 0.0f, float(size.Height));
    bottom = std::clamp(bottom, top, float(size.Height));
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (over) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // its colours are already weighted
    } else {
        glDisable(GL_BLEND);
    }
    drawSurfacePicture(texture_, left, top, right, bottom, RowsAsWindow);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

namespace {
// The device pixels of `area` (logical pixels) as a scissor box: x, y from the bottom left,
// width, height; every device pixel the area touches.
std::array<int, 4> deviceBox(const SurfaceRect& area) {
    const SurfaceSize size = surface().Size;
    const auto [w, h] = sceneDevicePixels();
    const double sx = double(w) / size.Width, sy = double(h) / size.Height;
    const int x0 = std::clamp(int(std::floor(area.Left * sx)), 0, w);
    const int x1 = std::clamp(int(std::ceil(area.Right * sx)), x0, w);
    const int y0 = std::clamp(int(std::floor(area.Top * sy)), 0, h);
    const int y1 = std::clamp(int(std::ceil(area.Bottom * sy)), y0, h);
    return {x0, h - y1, x1 - x0, y1 - y0};
}
uint64_t partsPresented = 0;
} // namespace

uint32_t KeepScenePart(uint32_t texture, const SurfaceRect& area) {
    const auto [x, y, w, h] = deviceBox(area);
    return copyToTexture(texture, x, y, w, h);
}

void RestoreScenePart(uint32_t texture, const SurfaceRect& area) {
    const SurfaceSize size = surface().Size;
    const auto [devW, devH] = sceneDevicePixels();
    if (size.Width <= 0 || size.Height <= 0 || devW <= 0 || devH <= 0) return;
    const auto [x, y, w, h] = deviceBox(area);
    // The device box in logical pixels, y down: the texture covers exactly those pixels.
    const float sx = float(devW) / float(size.Width), sy = float(devH) / float(size.Height);
    const float left = float(x) / sx, right = float(x + w) / sx;
    const float top = float(devH - y - h) / sy, bottom = float(devH - y) / sy;
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_POLYGON);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
    glPopMatrix();
    if (blending) glEnable(GL_BLEND);
}

void LimitDrawing(const SurfaceRect* area) {
    const SurfaceSize size = surface().Size;
    if (!area || size.Width <= 0 || size.Height <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const auto [x, y, w, h] = deviceBox(*area);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
}

bool PresentScenePart(const SurfaceRect& area) {
    Surface& s = surface();
    if (!s.Context || !s.Window || s.Size.Width <= 0 || s.Size.Height <= 0) return false;
    // Not on screen: nothing to show, and the next frame is drawn whole anyway.
    if (!s.Window->isExposed()) return false;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (target != 0) return false;
    const auto [x, y, w, h] = deviceBox(area);
    if (!CopyBackBufferPart(*s.Context, *s.Window, x, y, w, h)) return false;
    ++partsPresented;
    return true;
}

uint64_t ScenePartsPresented() {
    return partsPresented;
}

bool DrawingWholeWindow() {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    return target == 0 && !glIsEnabled(GL_SCISSOR_TEST);
}

void DrawAroundHole(int left, int top, int right, int bottom, const std::function<void()>& draw) {
    const SurfaceSize size = surface().Size;
    const auto [deviceW, deviceH] = sceneDevicePixels();
    if (size.Width <= 0 || size.Height <= 0) return;
    left = std::clamp(left, 0, size.Width);
    right = std::clamp(right, left, size.Width);
    top = std::clamp(top, 0, size.Height);
    bottom = std::clamp(bottom, top, size.Height);
    // Scissor boxes count device pixels from the bottom left.
    auto band = [&, deviceW = deviceW, deviceH = deviceH](int x0, int y0, int x1, int y1) {
        if (x0 >= x1 || y0 >= y1) return;
        const auto dx = [&](int x) { return int(std::lround(double(x) * deviceW / size.Width)); };
        const auto dy = [&](int y) { return int(std::lround(double(y) * deviceH / size.Height)); };
        glScissor(dx(x0), deviceH - dy(y1), dx(x1) - dx(x0), dy(y1) - dy(y0));
        draw();
    };
    glEnable(GL_SCISSOR_TEST);
    band(0, 0, size.Width, top);
    band(0, bottom, size.Width, size.Height);
    band(0, top, left, bottom);
    band(right, top, size.Width, bottom);
    glDisable(GL_SCISSOR_TEST);
}

void DrawTexturedQuad(uint32_t texture, float x, float y, float w, float h, float s, float t,
                      uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4ub(red, green, blue, alpha);
    glBegin(GL_POLYGON);
    glTexCoord2f(0, t);
    glVertex2f(x, y + h);
    glTexCoord2f(s, t);
    glVertex2f(x + w, y + h);
    glTexCoord2f(s, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glEnd();
}

void SetTileSampling(uint32_t texture, int level) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // The level is pinned and sampled nearest: the levels are already box means, and on
    // llvmpipe a per-pixel level choice or bilinear reads cost half as much again as the
    // whole frame saves. Mesa ignores a parameter set to the value it has.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

void DrawRotatedRect(float cx, float cy, float w, float h, float angle, uint8_t red, uint8_t green,
                     uint8_t blue, uint8_t alpha, bool filled) {
    glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);
    glColor4ub(red, green, blue, alpha);
    const float theta = angle - 2.356194490192345f;
    const float S = std::sqrt(2.0f) * std::sin(theta);
    const float C = std::sqrt(2.0f) * std::cos(theta);
    const float a = w / 2, b = h / 2;
    glBegin(GL_POLYGON);
    glVertex2f(cx - a * S, cy + b * C);
    glVertex2f(cx + a * C, cy + b * S);
    glVertex2f(cx + a * S, cy - b * C);
    glVertex2f(cx - a * C, cy - b * S);
    glEnd();
    if (!filled) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

uint32_t TextureFromGraphic(const QImage& picture, bool smooth) {
    const uint32_t name = newTexture(smooth);
    // QImage rows are padded to 4 bytes, which is GL's unpack alignment: any width reads right.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (picture.hasAlphaChannel()) {
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.constBits());
    } else {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, rgb.width(), rgb.height(), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb.constBits());
    }
    return name;
}

uint32_t MaskTextureFromBitmap(const Bitmap24& bitmap, bool smooth) {
    const uint32_t name = newTexture(smooth);
    const int w = bitmap.Width, h = bitmap.Height;
    std::vector<uint8_t> texels(size_t(std::max(w, 0)) * std::max(h, 0) * 4);
    if (bitmap.Bgr.size() >= texels.size() / 4 * 3) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = bitmap.Bgr.data() + size_t(y) * w * 3;
            uint8_t* dst = texels.data() + size_t(h - 1 - y) * w * 4;
            for (int x = 0; x < w; ++x, src += 3, dst += 4) {
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = uint8_t(255 - src[0]);
            }
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

namespace {
struct HeldTextures {
    std::vector<GLuint> Names;
    ~HeldTextures() {
        // Without a context (the program ending) the textures went with it.
        if (!Names.empty() && MakeGLCurrent())
            glDeleteTextures(GLsizei(Names.size()), Names.data());
    }
};
} // namespace

std::shared_ptr<const void> HoldTextures(std::vector<uint32_t> names) {
    auto held = std::make_shared<HeldTextures>();
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::erase(names, 0u);
    held->Names.assign(names.begin(), names.end());
    return held;
}

TileSink& GLTileSink() {
    return glTiles();
}
