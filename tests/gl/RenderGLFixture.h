#pragma once

#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"

#include <gtest/gtest.h>
#include <QTest>

#include <GL/gl.h>

#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

struct Rgb {
    int R, G, B;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& p) {
    return os << '(' << p.R << ',' << p.G << ',' << p.B << ')';
}

// The back buffer's size in device pixels: the panel's at the window's scale.
inline std::pair<int, int> panelDevicePixels() {
    const double scale = GLWindow() ? GLWindow()->devicePixelRatio() : 1.0;
    return {int(std::lround(GLSurfaceSize().Width * scale)),
            int(std::lround(GLSurfaceSize().Height * scale))};
}

// Panel pixel (x, y), y down, read from the back buffer where the frame was drawn: at a screen
// scale above 1, the device pixel at the panel pixel's top-left corner.
inline Rgb panelPixel(int x, int y) {
    const auto [w, h] = panelDevicePixels();
    const double scale = double(w) / std::max(GLSurfaceSize().Width, 1);
    std::array<uint8_t, 4> p{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(int(x * scale), h - 1 - int(y * scale), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2]};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 1) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
           std::abs(a.B - b.B) <= tolerance;
}

// A texture's level 0 as GL holds it, rows in texture order.
inline std::vector<uint8_t> textureBytes(uint32_t texture, GLenum format, int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * h * (format == GL_RGBA ? 4 : 3));
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// A shown 847x601 panel window with the GL surface on it.
class GLPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<TGLPanel>();
        panel->resize(847, 601);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        ASSERT_EQ(InitGLSurface(847, 601, panel.get()), 0);
    }
    void TearDown() override {
        CloseGLSurface();
        panel.reset();
    }
    std::unique_ptr<TGLPanel> panel;
};
