// The polygon outline drawn with real GL and read back from the back buffer.
#include "RenderGLFixture.h"

#include "render/gui/PolygonOutline.h"
#include "state/EditorState.h"

#include "support/PolygonSetup.h"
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
    s.View.SetZoom(2.0f);
    // Corners at (100, 100) and (400, 100) on the panel, the moving vertex at (400, 300).
    SetUpPolygon(s.Polygon, {{50, 50}, {200, 50}}, {200, 150});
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
    SetUpPolygon(s.Polygon, {{100, 100}}, {300, 100});
    SetClearColor(0, 0, 1, 1);
    ClearScene();
    glDisable(GL_TEXTURE_2D);
    DrawPolygonOutline(s, 0); // sin(0) = 0: black
    EXPECT_EQ(panelPixel(200, 100), (Rgb{0, 0, 0}));

    const std::pair<const char*, void (*)(PolygonState&)> hidden[] = {
        {"idle", [](PolygonState& p) { p.Reset(); }},
        {"no corner yet",
         [](PolygonState& p) {
             SetUpPolygon(p, {}, {300, 100});
         }},
        {"just committed",
         [](PolygonState& p) {
             SetUpPolygon(p, {{100, 100}}, {300, 100});
             p.MarkCommitted();
         }},
    };
    for (const auto& [name, set] : hidden) {
        set(s.Polygon);
        ClearScene();
        DrawPolygonOutline(s, White);
        EXPECT_EQ(panelPixel(200, 100), (Rgb{0, 0, 255})) << name;
    }
}

} // namespace
