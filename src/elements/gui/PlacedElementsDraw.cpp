/*
 * Draws placed elements and their editing marks with fixed-function OpenGL in panel coordinates.
 * DrawElementLayer draws each active element of a layer as a textured, coloured quad through
 * DrawElementQuad, and DrawElementHandles draws outlines and pulsing corner squares over them;
 * both work under MatrixReset, so the current matrix is identity while they draw and restored
 * after.
 */
#include "elements/gui/PlacedElementsDraw.h"

#include "elements/PlacedElements.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"

#include <GL/gl.h>

#include <cmath>

namespace {

struct MatrixReset {
    // Pushes the current matrix and loads identity; the destructor pops it, so every way out of
    // the scope restores it.
    MatrixReset() {
        glPushMatrix();
        glLoadIdentity();
    }
    ~MatrixReset() { glPopMatrix(); }
    MatrixReset(const MatrixReset&) = delete;
    MatrixReset& operator=(const MatrixReset&) = delete;
};

void vertex(const ElementVertex& v) {
    glTexCoord2f(v.U, v.V);
    glVertex2f(v.X, v.Y);
}

uint8_t handleGrey(uint32_t tMs) {
    // Grey level for the corner squares: |sin(t / 300)| x 255 truncated, 0 at t = 0 and 255 near t
    // = 471 ms, repeating about every 942 ms.
    return uint8_t(std::trunc(std::fabs(std::sin(double(tMs) / 300.0)) * 255.0));
}

} // namespace

void DrawElementLayer(const EditorState& s, int32_t layer) {
    MatrixReset reset;
    const PanelPoint o = PanelOrigin(s);
    // Elements are drawn in list order, so later ones cover earlier ones.
    for (int32_t i = 0; i < s.Elements.Count(); ++i) {
        const TPlacedElement& e = s.Elements[size_t(i)];
        if (!e.Active || e.Layer != layer) continue;
        const uint32_t rgb = e.ColourState.Rgb;
        // Red is the colour word's low byte, then green, then blue; they and alpha go to
        // glColor4ub.
        DrawElementQuad(e.Texture, e.Corners, e.Alpha, uint8_t(rgb), uint8_t(rgb >> 8),
                        uint8_t(rgb >> 16), o.X, o.Y, s.View.Zoom());
    }
}

bool DrawElementQuad(uint32_t texture, const ElementCorners& corners, uint8_t alpha, uint8_t red,
                     uint8_t green, uint8_t blue, float ox, float oy, float zoom) {
    if (QuadOffPanel(corners, zoom, ox, oy, GLSurfaceSize().Width, GLSurfaceSize().Height))
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4ub(red, green, blue, alpha);
    if (const auto quad = ProjectiveCorners(corners, zoom, ox, oy)) {
        // GL divides S and T by Q for each pixel: the projective map, exact.
        glBegin(GL_TRIANGLE_FAN);
        for (const ProjectiveVertex& v : *quad) {
            glTexCoord4f(v.S, v.T, 0, v.Q);
            glVertex2f(v.X, v.Y);
        }
        glEnd();
        return true;
    }
    // When ProjectiveCorners gives no quad, the element is drawn as ElementTriangles' triangles
    // plus a fan.
    const ElementMesh mesh = ElementTriangles(corners, zoom, ox, oy);
    glBegin(GL_TRIANGLES);
    for (const ElementVertex& v : mesh.Corners)
        vertex(v);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    for (const ElementVertex& v : mesh.Fan)
        vertex(v);
    glEnd();
    return true;
}

void DrawElementOutline(const ElementCorners& corners, float ox, float oy, float zoom) {
    if (QuadOffPanel(corners, zoom, ox, oy, GLSurfaceSize().Width, GLSurfaceSize().Height)) return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_POLYGON);
    for (const TElementCorner& k : corners) {
        const PanelPoint p = PhotoToPanelAt(k.X, k.Y, zoom, ox, oy);
        glVertex2f(p.X, p.Y);
    }
    glEnd();
    // Polygons go back to filled so later drawing is unaffected.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void DrawElementHandles(const EditorState& s, int32_t layer, uint32_t tMs) {
    // No handles while a picture is being rendered.
    if (s.RenderingPicture) return;
    MatrixReset reset;
    const float z = s.View.Zoom();
    const auto [ox, oy] = PanelOrigin(s);

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    if (s.Tool.Mode() == PanelMode::ElementCorner) {
        const uint8_t g = handleGrey(tMs);
        for (int32_t i = 0; i < s.Elements.Count(); ++i) {
            const TPlacedElement& e = s.Elements[size_t(i)];
            if (!e.Active || e.Layer != layer) continue;
            DrawElementOutline(e.Corners, ox, oy, z);
            for (const TElementCorner& k : e.Corners) {
                const PanelPoint p = PhotoToPanelAt(k.X, k.Y, z, ox, oy);
                // A 5 x 5 square in the pulsing grey at alpha 150 on each corner.
                DrawRotatedRect(p.X, p.Y, 5, 5, 0, g, g, g, 150, false);
            }
        }
    } else if (!s.Pointer.ButtonDown() && s.Elements.HasSelection() &&
               s.Elements[s.Elements.Selected()].Layer == layer) {
        // Outside corner mode only the selected element's outline is drawn, and only while no
        // pointer button is down.
        DrawElementOutline(s.Elements[s.Elements.Selected()].Corners, ox, oy, z);
    }
    // Texturing is turned back on for the drawing that follows.
    glEnable(GL_TEXTURE_2D);
}
