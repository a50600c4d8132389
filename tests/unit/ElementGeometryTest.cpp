#include "elements/ElementGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

ElementCorners square(float l, float t, float r, float b) {
    return {{{l, b, 0, 0}, {r, b, 1, 0}, {r, t, 1, 1}, {l, t, 0, 1}}};
}

TEST(ElementGeometry, NewElementIsHalfItsUsefulSizeOnThePanelCentre) {
    // Zoom 1, no scroll, photo filling the 847x601 panel: the centre is (423.5, 300.5).
    const ElementCorners c = NewElementCorners(423.5f, 300.5f, 1.0f, 200, 100, 512, 512);
    const float expected[4][2] = {
        {373.5f, 325.5f}, {473.5f, 325.5f}, {473.5f, 275.5f}, {373.5f, 275.5f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(c[k].X, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(c[k].Y, expected[k][1]) << k;
    }
    EXPECT_NEAR(c[0].U, 0.3047f, 1e-4f);
    EXPECT_NEAR(c[1].U, 0.6953f, 1e-4f);
    EXPECT_NEAR(c[0].V, 0.4023f, 1e-4f); // the lower corners take the low V
    EXPECT_NEAR(c[3].V, 0.5977f, 1e-4f);
    EXPECT_EQ(c[2].U, c[1].U);
    EXPECT_EQ(c[1].V, c[0].V);

    // At zoom 2 the same element is still 100 x 50 panel pixels: 50 x 25 photo pixels.
    const ElementCorners z = NewElementCorners(423.5f, 300.5f, 2.0f, 200, 100, 512, 512);
    EXPECT_FLOAT_EQ(z[1].X - z[0].X, 50.0f);
    EXPECT_FLOAT_EQ(z[0].Y - z[3].Y, 25.0f);
}

TEST(ElementGeometry, PointInElementTable) {
    const ElementCorners c = square(10, 10, 20, 20);
    struct Case {
        float zoom, x, y;
        bool inside;
    } cases[] = {
        {1, 12, 13, true},
        {1, 10.5f, 19, true},
        {1, 25, 15, false},
        {1, 15, 15, true},  // the diagonal: the picture covers it, as the whole inside
        {1, 15, 10, false}, // on an edge line: outside
        {1, 15, 15.0001f, true},
        {2, 31, 30, true},
        {2, 16, 15, false}, // the point is in content pixels
    };
    for (const Case& k : cases)
        EXPECT_EQ(PointInElement(c, k.zoom, {k.x, k.y}), k.inside)
            << k.zoom << ' ' << k.x << ',' << k.y;
    // A self-crossing quad still tests its two triangles as they are.
    ElementCorners bow = c;
    std::swap(bow[1].X, bow[2].X);
    EXPECT_TRUE(PointInElement(bow, 1, {19, 15}) || PointInElement(bow, 1, {11, 15}));
}

TEST(ElementGeometry, OnlyAConvexQuadIsConvex) {
    struct Case {
        const char* name;
        float xy[4][2];
        bool convex;
    } cases[] = {
        {"square", {{10, 20}, {20, 20}, {20, 10}, {10, 10}}, true},
        {"clockwise", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true},
        {"trapezoid", {{0, 20}, {40, 20}, {30, 0}, {10, 0}}, true},
        {"dart", {{0, 20}, {40, 20}, {20, 15}, {10, 0}}, false},
        {"bow tie", {{10, 20}, {20, 10}, {20, 20}, {10, 10}}, false},
        {"three in a line", {{0, 20}, {20, 20}, {40, 20}, {20, 0}}, false},
        {"two corners on one", {{0, 20}, {0, 20}, {40, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        ElementCorners q = square(0, 0, 1, 1);
        for (int k = 0; k < 4; ++k)
            q[size_t(k)].X = c.xy[k][0], q[size_t(k)].Y = c.xy[k][1];
        EXPECT_EQ(QuadConvex(q), c.convex) << c.name;
        EXPECT_EQ(ProjectionOf(q).has_value(), c.convex) << c.name;
        EXPECT_EQ(ProjectiveCorners(q, 1, 0, 0).has_value(), c.convex) << c.name;
    }
}

// The projective map sends each corner to its texture coordinates and keeps lines: the
// crossing of the diagonals is the texture's centre, which the split into triangles put at
// the corners' average instead.
TEST(ElementGeometry, ProjectionSendsCornersToTheirTextureAndKeepsLines) {
    ElementCorners q = square(0, 0, 1, 1);
    const float xy[4][2] = {{0, 100}, {200, 100}, {150, 0}, {50, 0}};
    for (int k = 0; k < 4; ++k) {
        q[size_t(k)].X = xy[k][0], q[size_t(k)].Y = xy[k][1];
        q[size_t(k)].U = 0.25f + 0.5f * q[size_t(k)].U; // the middle of a larger picture
    }
    const std::optional<ElementProjection> p = ProjectionOf(q);
    ASSERT_TRUE(p);
    for (const TElementCorner& k : q) {
        const auto uv = p->TextureAt(k.X, k.Y);
        EXPECT_NEAR(uv[0], k.U, 1e-9);
        EXPECT_NEAR(uv[1], k.V, 1e-9);
    }
    // The diagonals of this trapezoid cross at (100, 100/3).
    const auto centre = p->TextureAt(100, 100.0 / 3);
    EXPECT_NEAR(centre[0], 0.5, 1e-9);
    EXPECT_NEAR(centre[1], 0.5, 1e-9);
    // The mid-points of the parallel sides lie on the line u = 0.5.
    EXPECT_NEAR(p->TextureAt(100, 100)[0], 0.5, 1e-9);
    EXPECT_NEAR(p->TextureAt(100, 0)[0], 0.5, 1e-9);

    // On screen: S/Q and T/Q are the texture coordinates, Q positive.
    const auto screen = ProjectiveCorners(q, 2, 5, 7);
    ASSERT_TRUE(screen);
    for (size_t k = 0; k < 4; ++k) {
        const ProjectiveVertex& v = (*screen)[k];
        EXPECT_FLOAT_EQ(v.X, q[k].X * 2 + 5);
        EXPECT_FLOAT_EQ(v.Y, q[k].Y * 2 + 7);
        EXPECT_GT(v.Q, 0);
        EXPECT_NEAR(v.S / v.Q, q[k].U, 1e-6);
        EXPECT_NEAR(v.T / v.Q, q[k].V, 1e-6);
    }
}

TEST(ElementGeometry, CornerHandleReachIsASquaredDistanceBelow70) {
    EXPECT_TRUE(CornerWithinReach({100, 100}, 108, 100));  // 64
    EXPECT_FALSE(CornerWithinReach({100, 100}, 109, 100)); // 81
    EXPECT_TRUE(CornerWithinReach({100, 100}, 106, 105));  // 61
    EXPECT_FALSE(CornerWithinReach({100, 100}, 107, 105)); // 74
}

TEST(ElementGeometry, OffPanelCullTouchingAnEdgeStillDraws) {
    const ElementCorners c = square(0, 0, 100, 50);
    struct Case {
        float ox, oy;
        bool off;
    } cases[] = {{0, 0, false},   {847, 0, false}, {848, 0, true}, {-100, 0, false},
                 {-101, 0, true}, {0, 601, false}, {0, 602, true}, {0, -51, true}};
    for (const Case& k : cases)
        EXPECT_EQ(QuadOffPanel(c, 1, k.ox, k.oy, 847, 601), k.off) << k.ox << ',' << k.oy;
}

TEST(ElementGeometry, RotatingByThePointersHalfTurnTurnsByPi) {
    for (float zoom : {0.5f, 1.0f, 2.0f}) {
        const ElementCorners c = square(100, 100, 140, 120); // centre (120, 110)
        const float before = PointerAngle(c, zoom, {140 * zoom, 80 * zoom});
        const float after = PointerAngle(c, zoom, {100 * zoom, 140 * zoom});
        const ElementCorners turned = RotatedCorners(c, after - before);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(turned[k].X, 240 - c[k].X, 1e-3f) << zoom;
            EXPECT_NEAR(turned[k].Y, 220 - c[k].Y, 1e-3f) << zoom;
            EXPECT_EQ(turned[k].U, c[k].U);
        }
    }
    // Level with the centre the angle stays finite.
    EXPECT_TRUE(std::isfinite(PointerAngle(square(0, 0, 10, 10), 1, {20, 5})));
}

// Side of the box and whether the quad still runs counter-clockwise on screen (y down).
float boxSide(const ElementCorners& c) {
    const QuadBounds b = CornerBounds(c);
    return std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
}
bool upright(const ElementCorners& c) {
    return Orientation({c[0].X, c[0].Y}, {c[1].X, c[1].Y}, {c[2].X, c[2].Y}) < 0;
}

TEST(ElementGeometry, ScaleKeepsTheShapeAndNeverInverts) {
    struct Case {
        std::vector<std::pair<float, float>> moves;
        float side; // of the 40 x 20 start, limits 10..200
    };
    const std::vector<Case> cases{
        {{{25, -25}, {25, -25}}, 80},               // right and up: twice as large
        {{{100, 0}}, 40 * std::sqrt(2.f)},          // one event grows by 1.41 at most
        {{{-100, 0}}, 40 / std::sqrt(2.f)},         // and shrinks by as much
        {{{-3000, 4000}}, 40 / std::sqrt(2.f)},     // a flick is no more than a step
        {{{25, 0}, {25, 0}, {25, 0}, {25, 0}}, 80}, // small steps add up the same way
        {{{-100, 100}, {-100, 100}, {-100, 100}, {-100, 100}}, 10},          // stops at the minimum
        {{{100, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 0}}, 200}, // and the maximum
        {{{30, 30}}, 40}, // right and down cancel
    };
    for (const Case& c : cases) {
        ElementCorners q = square(100, 100, 140, 120);
        for (auto [dx, dy] : c.moves)
            ScaleCorners(q, dx, dy, 10, 200);
        const QuadBounds b = CornerBounds(q);
        EXPECT_NEAR(boxSide(q), c.side, 0.01f) << c.moves.size() << " " << c.moves[0].first;
        EXPECT_NEAR((b.MaxX - b.MinX) / (b.MaxY - b.MinY), 2, 1e-4f); // proportions kept
        EXPECT_NEAR(CornerCentre(q).X, 120, 1e-3f);                   // about the centre
        EXPECT_NEAR(CornerCentre(q).Y, 110, 1e-3f);
        EXPECT_TRUE(upright(q));
    }
    // An element already below the minimum may grow but not shrink; a point stays a point.
    ElementCorners tiny = square(0, 0, 4, 4);
    ScaleCorners(tiny, -100, 0, 10, 200);
    EXPECT_FLOAT_EQ(boxSide(tiny), 4);
    ElementCorners point = square(5, 5, 5, 5);
    ScaleCorners(point, 100, 0, 10, 200);
    EXPECT_FLOAT_EQ(boxSide(point), 0);
}

TEST(ElementGeometry, NewElementsFitThePhoto) {
    struct Case {
        int32_t layer;
        float w, h, zoom;
        int32_t photoW, photoH;
        float shownW; // panel pixels after the fit
    };
    const std::vector<Case> cases{
        {0, 224, 224, 1, 800, 600, 75},           // a rim: an eighth of the shorter side
        {0, 224, 224, 0.529f, 1600, 1000, 66.1f}, // the same at a fitted view
        {0, 224, 224, 8, 1600, 1000, 540.9f},     // zoomed in: no larger than the panel
        {0, 224, 224, 0.05f, 1600, 1000, 24},     // zoomed out: still large enough to grab
        {2, 244, 100, 1, 1200, 800, 133.3f},      // a brow: a sixth
        {1, 500, 210, 1, 800, 600, 211.75f},      // a sticker: a quarter of the panel's width
        {1, 50, 200, 1, 800, 600, 52.9f},         // a tall one along its height
        {3, 256, 40, 2, 800, 600, 211.75f},       // a text, whatever the zoom
        {-1, 100, 100, 1, 800, 600, 100},         // no element layer: left alone
    };
    for (const Case& c : cases) {
        const float f = NewElementFit(c.layer, c.w, c.h, c.zoom, c.photoW, c.photoH, 847, 601);
        EXPECT_NEAR(c.w * f, c.shownW, 0.1f) << c.layer << " " << c.w << " at " << c.zoom;
    }
    EXPECT_EQ(NewElementFit(0, 224, 224, 1, 0, 0, 847, 601), 1); // no photo

    ElementCorners q = square(100, 100, 140, 120);
    ScaleAboutCentre(q, 0.5f);
    EXPECT_EQ(CornerBounds(q).MinX, 110);
    EXPECT_EQ(CornerBounds(q).MaxY, 115);
}

TEST(ElementGeometry, MoveAndMirrorAboutCentre) {
    ElementCorners c = square(90, 90, 150, 130);
    MoveCorners(c, 10, -4, 2);
    EXPECT_FLOAT_EQ(c[0].X, 95);
    EXPECT_FLOAT_EQ(c[0].Y, 128);

    ElementCorners m = square(100, 100, 140, 120);
    m[0].X = 90; // a trapezoid, centre x 117.5
    ElementCorners mirrored = m;
    MirrorAboutCentre(mirrored, m);
    EXPECT_FLOAT_EQ(mirrored[0].X, 145);
    EXPECT_FLOAT_EQ(mirrored[1].X, 95);
    EXPECT_EQ(mirrored[0].U, m[0].U); // the picture shows mirrored through the swapped X
}

TEST(ElementGeometry, MirrorWithPhotoKeepsTextsReadable) {
    const ElementCorners c = square(10, 20, 30, 40);
    ElementCorners rim = c, text = c;
    MirrorWithPhoto(rim, 101, false); // an odd width loses one: about 100
    MirrorWithPhoto(text, 101, true);
    const float rimX[4] = {90, 70, 70, 90};
    const float textX[4] = {70, 90, 90, 70};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(rim[k].X, rimX[k]) << k;
        EXPECT_FLOAT_EQ(text[k].X, textX[k]) << k;
        EXPECT_EQ(text[k].Y, c[k].Y);
        EXPECT_EQ(text[k].U, c[k].U);
    }
    MirrorWithPhoto(rim, 101, false);
    MirrorWithPhoto(text, 101, true);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(rim[k].X, c[k].X);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(text[k].X, c[k].X);
}

TEST(ElementGeometry, OpacityDragIsClampedTo50And255) {
    struct Case {
        uint8_t alpha;
        float dy;
        uint8_t result;
    } cases[] = {{255, 300, 50}, {255, -10, 255}, {100, -20, 120}, {60, 9, 51}, {50, -500, 255}};
    for (const Case& k : cases)
        EXPECT_EQ(DraggedAlpha(k.alpha, k.dy), k.result);
}

TEST(ElementGeometry, EightTrianglesShareMidpointsAndCentre) {
    const ElementMesh mesh = ElementTriangles(square(0, 0, 10, 20), 2, 5, 7);
    // Corner 0 (0, 20) on screen at (5, 47); the centre (5, 10) at (15, 27) with UV (0.5, 0.5).
    EXPECT_FLOAT_EQ(mesh.Corners[0].X, 5);
    EXPECT_FLOAT_EQ(mesh.Corners[0].Y, 47);
    EXPECT_FLOAT_EQ(mesh.Fan[0].X, 15);
    EXPECT_FLOAT_EQ(mesh.Fan[0].Y, 27);
    EXPECT_FLOAT_EQ(mesh.Fan[0].U, 0.5f);
    EXPECT_FLOAT_EQ(mesh.Fan[0].V, 0.5f);
    // M01 opens and closes the fan.
    EXPECT_FLOAT_EQ(mesh.Fan[1].X, mesh.Fan[5].X);
    EXPECT_FLOAT_EQ(mesh.Fan[1].U, 0.5f);
    EXPECT_FLOAT_EQ(mesh.Fan[1].V, 0.0f);
}

} // namespace

namespace {

void expectEllipse(const std::optional<PhotoEllipse>& got, const PhotoEllipse& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->CX, want.CX, 0.05);
    EXPECT_NEAR(got->CY, want.CY, 0.05);
    // The same outline whatever the axes' order and angle: compare points along it.
    for (int i = 0; i < 16; ++i) {
        const double t = i * 3.14159265358979 / 8, co = std::cos(want.Angle),
                     si = std::sin(want.Angle);
        const double u = want.A * std::cos(t), v = want.B * std::sin(t);
        const double x = u * co - v * si, y = u * si + v * co;
        const double gc = std::cos(got->Angle), gs = std::sin(got->Angle);
        const double gu = x * gc + y * gs, gv = -x * gs + y * gc;
        EXPECT_NEAR(std::hypot(gu / got->A, gv / got->B), 1.0, 1e-3) << i;
    }
}

TEST(ElementGeometry, SquareElementsCircleIsInscribed) {
    expectEllipse(ElementEllipse(square(10, 20, 110, 120)), {60, 70, 50, 50, 0});
    const ElementCorners crossed = {
        {{0, 0, 0, 0}, {10, 10, 1, 0}, {10, 0, 1, 1}, {0, 10, 0, 1}}}; // not convex
    EXPECT_FALSE(ElementEllipse(crossed).has_value());
}

// The rim's circle lands on the wheel's ellipse from a square, a trapezoid seen in
// perspective, a mirrored rim and a crossed quad.
TEST(ElementGeometry, CornersOnEllipseCarryTheCircleOntoIt) {
    const PhotoEllipse wheel{400, 300, 90, 60, 0.3};
    ElementCorners trapezoid = square(300, 200, 420, 320);
    trapezoid[2].Y -= 20, trapezoid[1].Y += 20;
    ElementCorners mirrored = square(300, 200, 420, 320);
    std::swap(mirrored[0].U, mirrored[1].U), std::swap(mirrored[2].U, mirrored[3].U);
    const ElementCorners crossed = {
        {{300, 200, 0, 0}, {420, 320, 1, 0}, {420, 200, 1, 1}, {300, 320, 0, 1}}};
    for (const ElementCorners& from : {square(360, 260, 440, 340), trapezoid, mirrored}) {
        const ElementCorners to = CornersOnEllipse(from, wheel);
        expectEllipse(ElementEllipse(to), wheel);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(to[k].U, from[k].U);
            EXPECT_EQ(to[k].V, from[k].V);
        }
    }
    // A crossed quad has no circle to carry; it still lands on the wheel's place.
    const PanelPoint c = CornerCentre(CornersOnEllipse(crossed, wheel));
    EXPECT_NEAR(c.X, 400, 0.5);
    EXPECT_NEAR(c.Y, 300, 0.5);
}

TEST(ElementGeometry, CornersOnEllipseMoveLeastWhenAlreadyThere) {
    const ElementCorners from = square(10, 20, 110, 120);
    const ElementCorners to = CornersOnEllipse(from, {60, 70, 50, 50, 1.0});
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(to[k].X, from[k].X, 0.01) << k;
        EXPECT_NEAR(to[k].Y, from[k].Y, 0.01) << k;
    }
}

} // namespace
