/*
 * Draws the polygon tool's outlines in immediate-mode GL, with photo coordinates mapped to panel
 * pixels by PhotoToZoomed: the closed outline with a handle on each corner, and the unfinished
 * strip, whose grey follows the time passed in.
 */
#include "render/gui/PolygonOutline.h"

#include "render/FrameRules.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <GL/gl.h>

namespace {
// The outline just closed, with a handle on each corner: they can still be dragged.
void drawClosedOutline(const EditorState& s) {
    const auto& corners = s.Polygon.Closed().Corners;
    // Shown only in polygon mode while no new outline has points (Count is 0) and the closed one
    // has corners.
    if (s.Tool.Mode() != PanelMode::Polygon || s.Polygon.Count() != 0 || corners.empty()) return;
    glColor4ub(255, 255, 255, 160);
    glBegin(GL_LINE_LOOP);
    for (const TPolyPoint& c : corners) {
        const PanelPoint p = PhotoToZoomed(s, float(c.X), float(c.Y));
        glVertex2f(p.X, p.Y);
    }
    glEnd();
    // Each handle is a 6 x 6 panel-pixel square centred on its corner.
    constexpr float Half = 3.0f; // panel pixels
    glBegin(GL_QUADS);
    for (const TPolyPoint& c : corners) {
        const PanelPoint p = PhotoToZoomed(s, float(c.X), float(c.Y));
        glVertex2f(p.X - Half, p.Y - Half);
        glVertex2f(p.X + Half, p.Y - Half);
        glVertex2f(p.X + Half, p.Y + Half);
        glVertex2f(p.X - Half, p.Y + Half);
    }
    glEnd();
}
} // namespace

void DrawPolygonOutline(const EditorState& s, uint32_t tMs) {
    if (!s.Polygon.Idle()) drawClosedOutline(s);
    if (s.Polygon.Idle() || s.Polygon.Count() <= 0) return;
    const uint8_t grey = OutlineGrey(tMs);
    glColor4ub(grey, grey, grey, 128);
    glBegin(GL_LINE_STRIP);
    // Points are read from index 1 through Count + 1, the moving vertex, and never past
    // PolyCapacity; Count 3 draws points 1 to 4.
    for (int32_t i = 1; i <= s.Polygon.Count() + 1 && i <= PolyCapacity; ++i) {
        const PanelPoint p =
            PhotoToZoomed(s, float(s.Polygon.Points()[i].X), float(s.Polygon.Points()[i].Y));
        glVertex2f(p.X, p.Y);
    }
    glEnd();
}
