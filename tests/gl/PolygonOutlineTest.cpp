// The polygon outline drawn with real GL and read back from the back buffer.
#include "RenderGLFixture.h"

#include "render/gui/PolygonOutline.h"
#include "state/EditorState.h"

#include <cmath>

namespace {

using PolygonOutline = GLPanelTest;

// A quarter period of the pulse: the line is white.
constexpr uint32_t White = 393;

void clearBlack() {
    SetClearColor(0, 0, 0, 1);
    ClearScene();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

TEST_F(PolygonOutline, OpenStripThroughTheVerticesAtTheZoom) {
    EditorState s;
    s.PolyIdle = false;
    s.PolyCount = 2;
    s.View.SetZoom(2.0f);
    s.PolyPoints[1] = {50, 50};   // (100, 100) on the panel
    s.PolyPoints[2] = {200, 50};  // (400, 100)
    s.PolyPoints[3] = {200, 150}; // the moving vertex, (400, 300)
    clearBlack();
    glPushMatrix();
    glTranslatef(10.5f, 0.5f, 0); // the frame's view translation; half pixels hit centres
    DrawPolygonOutline(s, White);
    glPopMatrix();
    EXPECT_TRUE(near(panelPixel(260, 100), Rgb{255, 255, 255}, 2)) << panelPixel(260, 100);
    EXPECT_TRUE(near(panelPixel(410, 200), Rgb{255, 255, 255}, 2)) << panelPixel(410, 200);
    // No closing segment back to vertex 1.
    EXPECT_EQ(panelPixel(260, 200), (Rgb{0, 0, 0}));
    EXPECT_EQ(panelPixel(260, 101), (Rgb{0, 0, 0}));
}

TEST_F(PolygonOutline, PulsesToBlackAndIsHiddenWhenIdleOrEmpty) {
    EditorState s;
    s.PolyIdle = false;
    s.PolyCount = 1;
    s.PolyPoints[1] = {100, 100};
    s.PolyPoints[2] = {300, 100};
    SetClearColor(0, 0, 1, 1);
    ClearScene();
    glDisable(GL_TEXTURE_2D);
    DrawPolygonOutline(s, 0); // sin(0) = 0: black
    EXPECT_EQ(panelPixel(200, 100), (Rgb{0, 0, 0}));

    for (auto [idle, count] : {std::pair{true, 1}, std::pair{false, 0}, std::pair{false, -1}}) {
        s.PolyIdle = idle;
        s.PolyCount = count;
        ClearScene();
        DrawPolygonOutline(s, White);
        EXPECT_EQ(panelPixel(200, 100), (Rgb{0, 0, 255})) << idle << count;
    }
}

} // namespace
