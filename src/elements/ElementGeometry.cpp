/*
 * Geometry of placed elements, each four corners whose X and Y reach the panel through a zoom and
 * offset and whose U and V address the texture. It builds and sizes new quads, tests the pointer
 * against a quad and its corners, and applies move, rotate, scale, mirror and alpha drags. For
 * drawing, a convex quad gets a projective map to its texture, while ElementTriangles splits any
 * quad about its centre. The ellipse functions carry the texture's inscribed ellipse onto the quad
 * and move the quad onto a given ellipse.
 */
#include "elements/ElementGeometry.h"

#include <algorithm>
#include <cmath>

// The quad spans w/2 by h/2 panel units around (cx, cy), divided by zoom, and its UV covers only
// the centred w by h part of the tw by th texture. For w=200 and tw=512, u0=156/512≈0.305 and
// u1≈0.695. The corners run lower-left, lower-right, upper-right, upper-left, where lower means
// larger Y.
ElementCorners NewElementCorners(float cx, float cy, float zoom, float w, float h, float tw,
                                 float th) {
    const float l = (cx - w / 4) / zoom, r = (cx + w / 4) / zoom;
    const float lower = (cy + h / 4) / zoom, upper = (cy - h / 4) / zoom;
    const float u0 = (tw / 2 - w / 2) / tw, u1 = (tw / 2 + w / 2) / tw;
    const float v0 = (th / 2 - h / 2) / th, v1 = (th / 2 + h / 2) / th;
    // Alpha textures are stored bottom-up, so the lower corners take the low V.
    return {{{l, lower, u0, v0}, {r, lower, u1, v0}, {r, upper, u1, v1}, {l, upper, u0, v1}}};
}

namespace {
struct FitRule {
    bool OfPhoto; // a share of the photo's shorter side, measured on the width; else of the
                  // panel's width, measured on the longer side
    float Fraction;
};
// By layer: rims, stickers, brows, texts.
constexpr std::array<FitRule, 4> FitRules{
    {{true, 1 / 8.f}, {false, 1 / 4.f}, {true, 1 / 6.f}, {false, 1 / 4.f}}};
} // namespace

// Returns the factor for scaling a new quad, or 1 for an unknown layer or any non-positive input.
// The cap keeps the longer side within 90% of the panel's smaller side; the 24-unit floor comes
// last, so on a tiny panel it wins over the cap.
float NewElementFit(int32_t layer, float w, float h, float zoom, int32_t photoWidth,
                    int32_t photoHeight, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (layer < 0 || layer >= int32_t(FitRules.size()) || w <= 0 || h <= 0 || zoom <= 0 ||
        photoWidth <= 0 || photoHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0)
        return 1;
    const FitRule& rule = FitRules[size_t(layer)];
    const float longer = std::max(w, h);
    // For a sticker 400 by 200 on an 800 by 600 panel: 0.25*800/400=0.5, under the cap
    // 540/400=1.35, so 0.5. For a rim 300 wide on a 1200 by 900 photo at zoom 0.5:
    // 0.125*900*0.5/300=0.1875.
    float factor = rule.OfPhoto
                       ? rule.Fraction * float(std::min(photoWidth, photoHeight)) * zoom / w
                       : rule.Fraction * float(surfaceWidth) / longer;
    const float largest = 0.9f * float(std::min(surfaceWidth, surfaceHeight));
    factor = std::min(factor, largest / longer);
    return std::max(factor, 24 / longer);
}

void ScaleAboutCentre(ElementCorners& corners, float factor) {
    const PanelPoint c = CornerCentre(corners);
    for (TElementCorner& k : corners) {
        k.X = c.X + (k.X - c.X) * factor;
        k.Y = c.Y + (k.Y - c.Y) * factor;
    }
}

QuadBounds CornerBounds(const ElementCorners& c) {
    QuadBounds b{c[0].X, c[0].X, c[0].Y, c[0].Y};
    for (const TElementCorner& k : c) {
        b.MinX = std::min(b.MinX, k.X);
        b.MaxX = std::max(b.MaxX, k.X);
        b.MinY = std::min(b.MinY, k.Y);
        b.MaxY = std::max(b.MaxY, k.Y);
    }
    return b;
}

// The quad is off only when its box lies wholly past one edge; the tests are strict, so a box that
// touches an edge still counts as on the panel.
bool QuadOffPanel(const ElementCorners& corners, float zoom, float ox, float oy,
                  int32_t surfaceWidth, int32_t surfaceHeight) {
    const QuadBounds b = CornerBounds(corners);
    return b.MinX * zoom + ox > float(surfaceWidth) || b.MinY * zoom + oy > float(surfaceHeight) ||
           b.MaxX * zoom + ox < 0 || b.MaxY * zoom + oy < 0;
}

// Twice the signed area of triangle abc: the sign gives the turn from a through b to c, and it is
// zero when the three are collinear.
float Orientation(PanelPoint a, PanelPoint b, PanelPoint c) {
    return a.X * (b.Y - c.Y) + b.X * (c.Y - a.Y) + c.X * (a.Y - b.Y);
}

namespace {
int sign(float v) {
    return (v > 0) - (v < 0);
}
} // namespace

// p must be on the same side of each edge as the opposite corner; a point exactly on an edge gets
// sign 0 and counts as outside.
bool PointInTriangle(PanelPoint a, PanelPoint b, PanelPoint c, PanelPoint p) {
    return sign(Orientation(a, b, p)) == sign(Orientation(a, b, c)) &&
           sign(Orientation(b, c, p)) == sign(Orientation(b, c, a)) &&
           sign(Orientation(c, a, p)) == sign(Orientation(c, a, b));
}

bool PointInElement(const ElementCorners& corners, float zoom, PanelPoint p) {
    std::array<PanelPoint, 4> c;
    for (int k = 0; k < 4; ++k)
        c[k] = {corners[k].X * zoom, corners[k].Y * zoom};
    if (QuadConvex(corners)) {
        // The picture covers the whole inside, the diagonal included.
        const int turn = sign(Orientation(c[0], c[1], c[2]));
        for (int k = 0; k < 4; ++k)
            if (sign(Orientation(c[size_t(k)], c[size_t((k + 1) % 4)], p)) != turn) return false;
        return true;
    }
    // A non-convex quad is tested as the two triangles on either side of the diagonal from corner
    // 0 to corner 2.
    return PointInTriangle(c[0], c[1], c[2], p) || PointInTriangle(c[3], c[0], c[2], p);
}

// The squared distance must be below 70, about 8.4 units; offsets 5 and 6 give 61 and are in
// reach, offsets 6 and 6 give 72 and are not.
bool CornerWithinReach(PanelPoint corner, int32_t mouseX, int32_t mouseY) {
    const float dx = corner.X - float(mouseX), dy = corner.Y - float(mouseY);
    return dx * dx + dy * dy < 70;
}

PanelPoint CornerCentre(const ElementCorners& c) {
    return {(c[0].X + c[1].X + c[2].X + c[3].X) / 4, (c[0].Y + c[1].Y + c[2].Y + c[3].Y) / 4};
}

float PointerAngle(const ElementCorners& corners, float zoom, PanelPoint p) {
    PanelPoint centre = CornerCentre(corners);
    if (p.Y == centre.Y * zoom) centre.Y += 0.001f; // keeps the quotient finite
    // atan covers only half a turn, so a pointer below the centre (larger Y) gets pi added, which
    // keeps angles distinct all the way round.
    const float angle = std::atan((centre.X * zoom - p.X) / (p.Y - centre.Y * zoom));
    return centre.Y * zoom > p.Y ? angle : angle + float(M_PI);
}

ElementCorners RotatedCorners(const ElementCorners& from, float delta) {
    const PanelPoint c = CornerCentre(from);
    const float cs = std::cos(delta), sn = std::sin(delta);
    ElementCorners out = from;
    for (int k = 0; k < 4; ++k) {
        const float x = from[k].X - c.X, y = from[k].Y - c.Y;
        out[k].X = c.X + x * cs - y * sn;
        out[k].Y = c.Y + x * sn + y * cs;
    }
    return out;
}

void ScaleCorners(ElementCorners& corners, float dx, float dy, float minSide, float maxSide) {
    // A power of two never reaches zero or below, so the element cannot turn inside out.
    float factor = std::exp2(std::clamp((dx - dy) / 100, -0.5f, 0.5f));
    const QuadBounds b = CornerBounds(corners);
    const float side = std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
    if (!(side > 0)) return;
    // The limits act on the box's longer side and never reverse a drag. With side 100, minSide 80
    // and factor 0.7, the factor becomes 0.8; a quad already under minSide gets 1 and does not
    // grow.
    if (factor < 1) factor = std::min(1.0f, std::max(factor, minSide / side));
    if (factor > 1) factor = std::max(1.0f, std::min(factor, maxSide / side));
    ScaleAboutCentre(corners, factor);
}

// dx and dy are panel pixels divided by zoom, so at zoom 2 a 10-pixel drag moves the corners by 5.
void MoveCorners(ElementCorners& corners, float dx, float dy, float zoom) {
    for (TElementCorner& k : corners) {
        k.X += dx / zoom;
        k.Y += dy / zoom;
    }
}

// X is read from `from` and mirrored about its centre; Y, U and V stay as they are, so the picture
// flips with the quad.
void MirrorAboutCentre(ElementCorners& corners, const ElementCorners& from) {
    const PanelPoint c = CornerCentre(from);
    for (int k = 0; k < 4; ++k)
        corners[k].X = 2 * c.X - from[k].X;
}

void MirrorWithPhoto(ElementCorners& corners, int32_t photoWidth, bool text) {
    const float w = float(2 * (photoWidth / 2)); // an odd width loses one
    // The old X values are copied first because, when the corners are swapped, a corner reads an X
    // that may already have been overwritten.
    const std::array<float, 4> x{corners[0].X, corners[1].X, corners[2].X, corners[3].X};
    // A text swaps its left and right corners so that it still reads left to right.
    static constexpr std::array<int, 4> same{0, 1, 2, 3}, swapped{1, 0, 3, 2};
    const auto& from = text ? swapped : same;
    for (int k = 0; k < 4; ++k)
        corners[k].X = w - x[from[k]];
}

// dy is taken off alpha one for one, so dragging up raises it, and the result stays within
// 50..255; alpha 100 with dy 80 gives 20, which is raised to 50.
uint8_t DraggedAlpha(uint8_t alpha, float dy) {
    const float a = float(alpha) - dy;
    if (a > 255) return 255;
    if (a < 50) return 50;
    return uint8_t(a);
}

namespace {

using Matrix3 = std::array<double, 9>;

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                m[size_t(r * 3 + c)] += a[size_t(r * 3 + k)] * b[size_t(k * 3 + c)];
    return m;
}

// The inverse up to a factor, which homogeneous coordinates ignore.
Matrix3 adjugate(const Matrix3& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

// The map of the unit square's corners (0,0) (1,0) (1,1) (0,1) onto p0..p3; empty when
// three of them lie on a line.
std::optional<Matrix3> squareTo(const std::array<std::array<double, 2>, 4>& p) {
    // sx and sy are zero for a parallelogram, which gives g=h=0 and an affine map; otherwise g and
    // h are the perspective terms, solved from the edge vectors at p[2].
    const double sx = p[0][0] - p[1][0] + p[2][0] - p[3][0];
    const double sy = p[0][1] - p[1][1] + p[2][1] - p[3][1];
    const double dx1 = p[1][0] - p[2][0], dx2 = p[3][0] - p[2][0];
    const double dy1 = p[1][1] - p[2][1], dy2 = p[3][1] - p[2][1];
    const double den = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(den) > 1e-12)) return std::nullopt;
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    return Matrix3{p[1][0] - p[0][0] + g * p[1][0],
                   p[3][0] - p[0][0] + h * p[3][0],
                   p[0][0],
                   p[1][1] - p[0][1] + g * p[1][1],
                   p[3][1] - p[0][1] + h * p[3][1],
                   p[0][1],
                   g,
                   h,
                   1};
}

} // namespace

// Every run of three corners, wrapping round, must turn the same way; collinear corners, or mixed
// turns from a dented or crossed quad, fail the test.
bool QuadConvex(const ElementCorners& c) {
    int turn = 0;
    for (size_t k = 0; k < 4; ++k) {
        const TElementCorner &a = c[k], &b = c[(k + 1) % 4], &d = c[(k + 2) % 4];
        const double cross =
            (double(b.X) - a.X) * (double(d.Y) - b.Y) - (double(b.Y) - a.Y) * (double(d.X) - b.X);
        const int s = (cross > 0) - (cross < 0);
        if (s == 0 || (turn != 0 && s != turn)) return false;
        turn = s;
    }
    // Winding twice round with equal turns takes five corners at least.
    return true;
}

std::array<double, 2> ElementProjection::TextureAt(double x, double y) const {
    const double w = M[6] * x + M[7] * y + M[8];
    return {(M[0] * x + M[1] * y + M[2]) / w, (M[3] * x + M[4] * y + M[5]) / w};
}

// Builds the map from corner coordinates to texture: first quad to unit square through the
// adjugate of square-to-quad, then square to texture.
std::optional<ElementProjection> ProjectionOf(const ElementCorners& c) {
    if (!QuadConvex(c)) return std::nullopt;
    std::array<std::array<double, 2>, 4> xy, uv;
    for (size_t k = 0; k < 4; ++k) {
        xy[k] = {c[k].X, c[k].Y};
        uv[k] = {c[k].U, c[k].V};
    }
    const std::optional<Matrix3> toQuad = squareTo(xy), toTexture = squareTo(uv);
    if (!toQuad || !toTexture) return std::nullopt;
    Matrix3 m = multiply(*toTexture, adjugate(*toQuad));
    // Scaled so that w is 1 at the centre: positive all over a convex quad.
    const PanelPoint centre = CornerCentre(c);
    const double w = m[6] * centre.X + m[7] * centre.Y + m[8];
    if (!std::isfinite(w) || w == 0) return std::nullopt;
    for (double& v : m)
        v /= w;
    return ElementProjection{m};
}

// Gives each corner its panel position and its texture coordinate still multiplied by w (u·w, v·w,
// w); dividing by w at any point in between gives the projective texture position.
std::optional<std::array<ProjectiveVertex, 4>> ProjectiveCorners(const ElementCorners& c,
                                                                 float zoom, float ox, float oy) {
    const std::optional<ElementProjection> p = ProjectionOf(c);
    if (!p) return std::nullopt;
    std::array<ProjectiveVertex, 4> out;
    for (size_t k = 0; k < 4; ++k) {
        const double x = c[k].X, y = c[k].Y;
        const Matrix3& m = p->M;
        out[k] = {c[k].X * zoom + ox, c[k].Y * zoom + oy, float(m[0] * x + m[1] * y + m[2]),
                  float(m[3] * x + m[4] * y + m[5]), float(m[6] * x + m[7] * y + m[8])};
    }
    return out;
}

// Midpoints and the centre average all of X, Y, U and V. The first list holds four triangles, each
// a corner with its two neighbouring midpoints. The second starts at the centre and runs round the
// four midpoints back to m01, covering the middle diamond. Positions get zoom and offset; U and V
// are left as they are.
ElementMesh ElementTriangles(const ElementCorners& c, float zoom, float ox, float oy) {
    auto mid = [](const TElementCorner& a, const TElementCorner& b) {
        return TElementCorner{(a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f, (a.U + b.U) * 0.5f,
                              (a.V + b.V) * 0.5f};
    };
    const TElementCorner m01 = mid(c[0], c[1]), m12 = mid(c[1], c[2]), m23 = mid(c[2], c[3]),
                         m30 = mid(c[3], c[0]);
    const TElementCorner z{
        (c[0].X + c[1].X + c[2].X + c[3].X) * 0.25f, (c[0].Y + c[1].Y + c[2].Y + c[3].Y) * 0.25f,
        (c[0].U + c[1].U + c[2].U + c[3].U) * 0.25f, (c[0].V + c[1].V + c[2].V + c[3].V) * 0.25f};
    auto v = [&](const TElementCorner& k) {
        return ElementVertex{k.X * zoom + ox, k.Y * zoom + oy, k.U, k.V};
    };
    // Splitting about the centre spreads a non-parallelogram's distortion over four parts.
    return {{v(c[0]), v(m01), v(m30), v(c[1]), v(m01), v(m12), v(c[3]), v(m30), v(m23), v(c[2]),
             v(m12), v(m23)},
            {v(z), v(m01), v(m30), v(m23), v(m12), v(m01)}};
}

namespace {

// Rotation by `angle`, then the axes scaled: the unit circle onto an ellipse about (0, 0).
struct Linear2 {
    double a, b, c, d; // (x, y) -> (a x + b y, c x + d y)
    std::array<double, 2> Apply(double x, double y) const { return {a * x + b * y, c * x + d * y}; }
};
// Scales by A along x and by B along y, then turns by Angle: (1, 0) goes to A(cos, sin) and (0, 1)
// goes to B(-sin, cos).
Linear2 circleToEllipse(const PhotoEllipse& e) {
    const double co = std::cos(e.Angle), si = std::sin(e.Angle);
    return {co * e.A, -si * e.B, si * e.A, co * e.B};
}
Linear2 ellipseToCircle(const PhotoEllipse& e) {
    const double co = std::cos(e.Angle), si = std::sin(e.Angle);
    return {co / e.A, si / e.A, -si / e.B, co / e.B};
}

} // namespace

// Finds the ellipse inscribed in the corners' UV box, expressed in corner coordinates, by pulling
// the texture-space conic back through M. UV spanning 0..1 gives centre 0.5, radii 0.5 and
// iu=iv=4.
std::optional<PhotoEllipse> ElementEllipse(const ElementCorners& c) {
    const std::optional<ElementProjection> p = ProjectionOf(c);
    if (!p) return std::nullopt;
    double u0 = c[0].U, u1 = c[0].U, v0 = c[0].V, v1 = c[0].V;
    for (const TElementCorner& k : c) {
        u0 = std::min(u0, double(k.U)), u1 = std::max(u1, double(k.U));
        v0 = std::min(v0, double(k.V)), v1 = std::max(v1, double(k.V));
    }
    const double uc = (u0 + u1) / 2, vc = (v0 + v1) / 2, ru = (u1 - u0) / 2, rv = (v1 - v0) / 2;
    if (!(ru > 0 && rv > 0)) return std::nullopt;
    // The circle as a conic in texture space, carried back to the photo: C = M^T Q M.
    const double iu = 1 / (ru * ru), iv = 1 / (rv * rv);
    const Matrix3 q = {
        iu, 0, -uc * iu, 0, iv, -vc * iv, -uc * iu, -vc * iv, uc * uc * iu + vc * vc * iv - 1};
    const Matrix3& m = p->M;
    const Matrix3 mt = {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
    const Matrix3 k = multiply(mt, multiply(q, m));
    const double a = k[0], b = (k[1] + k[3]) / 2, cc = k[4];
    const double d = (k[2] + k[6]) / 2, e = (k[5] + k[7]) / 2;
    const double det = a * cc - b * b;
    if (!(std::fabs(det) > 0)) return std::nullopt;
    const double x0 = (-d * cc + e * b) / det, y0 = (-e * a + d * b) / det;
    const double f = k[8] + d * x0 + e * y0;
    const double mean = (a + cc) / 2, r = std::sqrt((a - cc) * (a - cc) / 4 + b * b);
    const double big = mean + r, small = mean - r;
    // An ellipse: both eigenvalues of the same sign, opposite to the value at the centre.
    if (!(big * f < 0 && small * f < 0)) return std::nullopt;
    // A pairs with the larger eigenvalue and lies along Angle; with b=0 and a > cc, Angle is 0.
    PhotoEllipse out{x0, y0, std::sqrt(-f / big), std::sqrt(-f / small),
                     0.5 * std::atan2(2 * b, a - cc)};
    if (!std::isfinite(out.A) || !std::isfinite(out.B) || !std::isfinite(out.Angle))
        return std::nullopt;
    return out;
}

// Corners go through the current ellipse onto the unit circle, turn by the chosen phi, and go out
// onto target. U and V are kept.
ElementCorners CornersOnEllipse(const ElementCorners& from, const PhotoEllipse& target) {
    PhotoEllipse now;
    if (const std::optional<PhotoEllipse> e = ElementEllipse(from)) {
        now = *e;
    } else {
        // With no projective ellipse, a circle about the corner mean is used, with radius equal to
        // the mean corner distance over sqrt 2; for a square this is half its side.
        const PanelPoint c = CornerCentre(from);
        double r = 0;
        for (const TElementCorner& k : from)
            r += std::hypot(k.X - c.X, k.Y - c.Y) / 4;
        now = {c.X, c.Y, r / std::sqrt(2.0), r / std::sqrt(2.0), 0};
    }
    if (!(now.A > 0 && now.B > 0 && target.A > 0 && target.B > 0)) return from;
    const Linear2 toCircle = ellipseToCircle(now), toTarget = circleToEllipse(target);
    std::array<std::array<double, 2>, 4> unit;
    for (size_t k = 0; k < 4; ++k)
        unit[k] = toCircle.Apply(from[k].X - now.CX, from[k].Y - now.CY);
    auto placed = [&](double phi, size_t k) {
        const double co = std::cos(phi), si = std::sin(phi);
        const auto p =
            toTarget.Apply(co * unit[k][0] - si * unit[k][1], si * unit[k][0] + co * unit[k][1]);
        return std::array<double, 2>{target.CX + p[0], target.CY + p[1]};
    };
    auto cost = [&](double phi) {
        double s = 0;
        for (size_t k = 0; k < 4; ++k) {
            const auto p = placed(phi, k);
            s += (p[0] - from[k].X) * (p[0] - from[k].X) + (p[1] - from[k].Y) * (p[1] - from[k].Y);
        }
        return s;
    };
    // The turn that moves the corners least: a coarse sweep, then narrowing in on it.
    constexpr double Pi = 3.14159265358979323846;
    double best = 0, bestCost = cost(0);
    for (int i = 1; i < 720; ++i)
        if (const double phi = i * Pi / 360, v = cost(phi); v < bestCost) best = phi, bestCost = v;
    // The search narrows to half a degree either side of the best step, assuming a single minimum
    // there; 40 rounds shrink the interval to (2/3)^40 of its width, below 1e-7.
    double lo = best - Pi / 360, hi = best + Pi / 360;
    for (int i = 0; i < 40; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (cost(m1) < cost(m2))
            hi = m2;
        else
            lo = m1;
    }
    ElementCorners out = from;
    for (size_t k = 0; k < 4; ++k) {
        const auto p = placed((lo + hi) / 2, k);
        out[k].X = float(p[0]), out[k].Y = float(p[1]);
    }
    return out;
}
