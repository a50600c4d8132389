#pragma once

#include "view/ViewTransform.h"

#include <array>
#include <cstdint>
#include <optional>

// The arithmetic of an overlay element's quadrilateral: creation, screen mapping, culling,
// picking, and the edits of the element modes. Positions are photo pixels unless named
// otherwise; "content" points are photo pixels times the zoom.

struct TElementCorner {
    float X = 0, Y = 0; // photo pixels, y down
    float U = 0, V = 0; // texture coordinates
    bool operator==(const TElementCorner&) const = default;
};
using ElementCorners = std::array<TElementCorner, 4>;

// A quad centred on content point (cx, cy), shown w/2 x h/2 panel pixels large whatever the
// zoom; its texture coordinates frame the w x h area centred in a tw x th picture. Corner 0
// is the lower left on screen, then counter-clockwise.
ElementCorners NewElementCorners(float cx, float cy, float zoom, float w, float h, float tw,
                                 float th);

// The factor that brings a new element of `layer`, shown w x h panel pixels large, to a size
// that fits the photo: a rim an eighth of the photo's shorter side wide (a wheel's rim in a
// side view of a car), a brow a sixth, a sticker or a text a quarter of the panel's width
// along its longer side. Its longer side stays within 24 panel pixels and 90% of the panel.
float NewElementFit(int32_t layer, float w, float h, float zoom, int32_t photoWidth,
                    int32_t photoHeight, int32_t surfaceWidth, int32_t surfaceHeight);
// Scales the corners by `factor` about their centre.
void ScaleAboutCentre(ElementCorners& corners, float factor);

struct QuadBounds {
    float MinX, MaxX, MinY, MaxY;
};
QuadBounds CornerBounds(const ElementCorners& corners);
// True when the quad lies wholly outside the surfaceWidth x surfaceHeight panel (touching an
// edge still counts as on it); (ox, oy) is where photo point (0, 0) shows.
bool QuadOffPanel(const ElementCorners& corners, float zoom, float ox, float oy,
                  int32_t surfaceWidth, int32_t surfaceHeight);

// Twice the signed area of ABC, as a single float.
float Orientation(PanelPoint a, PanelPoint b, PanelPoint c);
// Inside when P lies strictly on the same side of every edge as the opposite vertex.
bool PointInTriangle(PanelPoint a, PanelPoint b, PanelPoint c, PanelPoint p);
// Content point p strictly inside a convex quad, where its picture lies; inside one of the
// two triangles (C0 C1 C2, C3 C0 C2) of any other quad, as it is drawn.
bool PointInElement(const ElementCorners& corners, float zoom, PanelPoint p);
// A corner handle at screen point `corner` is within reach of the pointer.
bool CornerWithinReach(PanelPoint corner, int32_t mouseX, int32_t mouseY);

// Centre of the quad: the average of its corners.
PanelPoint CornerCentre(const ElementCorners& corners);
// Angle of content point p about the centre of `corners`, as the rotate mode measures it.
float PointerAngle(const ElementCorners& corners, float zoom, PanelPoint p);

// The element modes' edits.
ElementCorners RotatedCorners(const ElementCorners& from, float delta);
// Scales about the centre keeping the shape: every 100 pixels right or up doubles the size,
// left or down halves it. One event changes it by at most a factor of 1.41, so a flick never
// jumps, and the longer side of its box stays within minSide..maxSide (photo pixels).
void ScaleCorners(ElementCorners& corners, float dx, float dy, float minSide, float maxSide);
void MoveCorners(ElementCorners& corners, float dx, float dy, float zoom);
// Left-right mirror of `from` about its own centre, written into `corners`.
void MirrorAboutCentre(ElementCorners& corners, const ElementCorners& from);
// Follows the photo's left-right mirror; a text keeps reading left to right.
void MirrorWithPhoto(ElementCorners& corners, int32_t photoWidth, bool text);
// Opacity after a vertical drag: up raises it, kept within 50..255.
uint8_t DraggedAlpha(uint8_t alpha, float dy);

// True when every corner turns the same way and no three corners lie on a line: only then
// does one projective map send the picture's rectangle onto the quad.
bool QuadConvex(const ElementCorners& corners);

// The projective map (homography) that sends the texture coordinates of the four corners
// to their photo positions, as a camera maps a flat picture: lines stay lines, circles turn
// into ellipses. M maps photo point (x, y, 1) to w * (u, v, 1), row by row.
struct ElementProjection {
    std::array<double, 9> M;
    // Texture coordinates of photo point (x, y).
    std::array<double, 2> TextureAt(double x, double y) const;
};
// Empty unless the quad is convex and its texture coordinates span an area.
std::optional<ElementProjection> ProjectionOf(const ElementCorners& corners);

// A convex element's corners on screen with homogeneous texture coordinates: (S/Q, T/Q) is
// the texture point, and S, T, Q are linear across the quad, so that a rasteriser that
// divides per pixel draws the projective map exactly whatever the split into triangles.
struct ProjectiveVertex {
    float X, Y, S, T, Q;
};
std::optional<std::array<ProjectiveVertex, 4>> ProjectiveCorners(const ElementCorners& corners,
                                                                 float zoom, float ox, float oy);

// A quad that is not convex has no projective map; it is drawn as these triangles instead.
// The eight triangles an element is drawn as: four corner triangles, then a fan of four about
// the centre (6 vertices: Z, M01, M30, M23, M12, M01). Screen positions.
struct ElementVertex {
    float X, Y, U, V;
};
struct ElementMesh {
    std::array<ElementVertex, 12> Corners;
    std::array<ElementVertex, 6> Fan;
};
ElementMesh ElementTriangles(const ElementCorners& corners, float zoom, float ox, float oy);

// An ellipse in photo pixels: centre, semi-axes, and the angle of the A axis from +x
// towards +y, in radians.
struct PhotoEllipse {
    double CX = 0, CY = 0, A = 0, B = 0, Angle = 0;
};
// Where the circle inscribed in the element's picture lands under its projective map; empty
// when the quad is not convex.
std::optional<PhotoEllipse> ElementEllipse(const ElementCorners& corners);
// The corners moved by the affine map that carries the element's circle onto `target`,
// turned so that the corners move least: the picture's perspective is kept, and its circle
// lands exactly on the ellipse. A quad that is not convex starts from its centre and size.
ElementCorners CornersOnEllipse(const ElementCorners& from, const PhotoEllipse& target);
