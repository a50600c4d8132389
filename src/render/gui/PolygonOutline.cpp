#include "render/gui/PolygonOutline.h"

#include "render/FrameRules.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <GL/gl.h>

void DrawPolygonOutline(const EditorState& s, uint32_t tMs) {
    if (s.Polygon.Idle() || s.Polygon.Count() <= 0) return;
    const uint8_t grey = OutlineGrey(tMs);
    glColor4ub(grey, grey, grey, 128);
    glBegin(GL_LINE_STRIP);
    for (int32_t i = 1; i <= s.Polygon.Count() + 1 && i <= PolyCapacity; ++i) {
        const PanelPoint p =
            PhotoToZoomed(s, float(s.Polygon.Points()[i].X), float(s.Polygon.Points()[i].Y));
        glVertex2f(p.X, p.Y);
    }
    glEnd();
}
