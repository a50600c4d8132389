/*
 * Table tests of the pure rules the renderer uses for each frame: the wait before the next frame,
 * the panel cursor chosen for a mode, the pulsing alpha of the veils and outline, and
 * level-to-alpha rounding. Most cases cover cutting a layer into 256-pixel tiles, each a TileQuad
 * with its place, size and the fraction of the texture it uses, and dropping quads that miss the
 * surface.
 */
#include "render/FrameRules.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The frame time plus 30, never below 50: 20 gives exactly 50, 21 gives 51.
TEST(FrameRules, IntervalIsFrameTimePlus30AtLeast50) {
    const std::pair<int, int> cases[] = {{35, 65}, {10, 50}, {0, 50},
                                         {20, 50}, {21, 51}, {200, 230}};
    for (auto [frame, interval] : cases)
        EXPECT_EQ(NextFrameInterval(frame), interval) << frame;
}

TEST(FrameRules, PanelCursorByMode) {
    struct Case {
        uint8_t Mode;
        int Subtract;
        int Cursor;
    };
    // Mode 0 gives 32 and mode 12 gives 13 plus the subtract flag; every other mode listed gives
    // its own number whatever the flag.
    const Case cases[] = {{0, 0, 32},  {0, 1, 32},  {12, 0, 13}, {12, 1, 14}, {1, 0, 1},
                          {7, 0, 7},   {8, 0, 8},   {9, 1, 9},   {10, 0, 10}, {11, 0, 11},
                          {21, 0, 21}, {22, 0, 22}, {30, 0, 30}, {31, 0, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(PanelCursorIndex(PanelMode(c.Mode), c.Subtract), c.Cursor) << int(c.Mode);
}

TEST(FrameRules, VeilsPulseAroundTheirBase) {
    // A quarter of the pulse: the veils are at their highest here and at their lowest at three
    // quarters.
    const double quarter = 250 * std::numbers::pi / 2; // ~393 ms
    struct Case {
        double T;
        int Selection, PaintArea;
    };
    // The selection veil swings 15 around 80 and the paint-area veil 15 around 40.
    const Case cases[] = {{0, 80, 40}, {quarter, 95, 55}, {3 * quarter, 65, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(SelectionVeilAlpha(c.T), c.Selection) << c.T;
        EXPECT_EQ(PaintAreaVeilAlpha(c.T), c.PaintArea) << c.T;
    }
    EXPECT_EQ(OutlineGrey(0), 0);
    EXPECT_EQ(OutlineGrey(quarter), 255);
    // The outline is white at both the top and the bottom of the wave, and black where it crosses
    // zero.
    EXPECT_EQ(OutlineGrey(3 * quarter), 255);
}

TEST(FrameRules, LevelAlphaRoundsHalfToEven) {
    const std::pair<float, int> cases[] = {{0.0f, 0},       {1.0f, 255}, {0.7f, 178}, {0.5f, 128},
                                           {2.0f / 255, 2}, {-0.1f, 0},  {1.5f, 255}};
    for (auto [level, alpha] : cases)
        EXPECT_EQ(LevelAlpha(level), alpha) << level;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, so S and T need not be exact binary
// fractions.
void expectQuad(const TileQuad& q, int c, int r, float x, float y, float w, float h, float s,
                float t) {
    EXPECT_EQ(q.Column, c);
    EXPECT_EQ(q.Row, r);
    EXPECT_FLOAT_EQ(q.X, x);
    EXPECT_FLOAT_EQ(q.Y, y);
    EXPECT_FLOAT_EQ(q.W, w);
    EXPECT_FLOAT_EQ(q.H, h);
    EXPECT_FLOAT_EQ(q.S, s);
    EXPECT_FLOAT_EQ(q.T, t);
}

TEST(FrameRules, QuadsOfA600x300PhotoAtZoom1) {
    // 600 x 300 cuts into columns 256, 256, 88 and rows 256, 44; full-width quads come first, row
    // by row, then the right column. S and T are the used fraction of a 256 texture: 88 / 256 =
    // 0.34375, 44 / 256 = 0.171875.
    const LayerQuadList list = LayerQuads(600, 300, 1.0f);
    ASSERT_EQ(list.Count, 6);
    expectQuad(list.Quads[0], 0, 0, 0, 0, 256, 256, 1, 1);
    expectQuad(list.Quads[1], 1, 0, 256, 0, 256, 256, 1, 1);
    expectQuad(list.Quads[2], 0, 1, 0, 256, 256, 44, 1, 0.171875f); // bottom strip
    expectQuad(list.Quads[3], 1, 1, 256, 256, 256, 44, 1, 0.171875f);
    expectQuad(list.Quads[4], 2, 0, 512, 0, 88, 256, 0.34375f, 1);          // right strip
    expectQuad(list.Quads[5], 2, 1, 512, 256, 88, 44, 0.34375f, 0.171875f); // corner
}

TEST(FrameRules, QuadsScaleWithTheZoom) {
    const LayerQuadList list = LayerQuads(600, 300, 2.0f);
    ASSERT_EQ(list.Count, 6);
    // Zoom scales position and size (512 * 2 = 1024, 88 * 2 = 176) but not the texture fractions.
    expectQuad(list.Quads[5], 2, 1, 1024, 512, 176, 88, 0.34375f, 0.171875f);
}

TEST(FrameRules, QuadCountsAtTheEdges) {
    struct Case {
        int W, H, Count;
    };
    // A side of 257 takes a second tile; 2048 x 601 is 8 columns by 3 rows = 24; beyond 2048 the
    // count stays at 8 x 8 = 64.
    const Case cases[] = {{0, 0, 0},        {0, 300, 0},     {100, 50, 1},
                          {256, 256, 1},    {257, 256, 2},   {2048, 2048, 64},
                          {2047, 2047, 64}, {2048, 601, 24}, {2049, 2049, 64}};
    for (const Case& c : cases)
        EXPECT_EQ(LayerQuads(c.W, c.H, 1.0f).Count, c.Count) << c.W << 'x' << c.H;
    for (const TileQuad& q : LayerQuads(2049, 2049, 1.0f)) {
        EXPECT_LT(q.Column, 8);
        EXPECT_LT(q.Row, 8);
    }
}

TEST(FrameRules, QuadsOffTheSurfaceAreSkipped) {
    // The quad stands on a 847 x 601 surface, shifted by Dx and Dy.
    const TileQuad q{0, 0, 256, 0, 256, 256, 1, 1}; // x 256..512, y 0..256
    struct Case {
        float Dx, Dy;
        bool On;
    };
    // A quad counts as on the surface only when it overlaps it: shifted by -512 its right edge
    // sits at 0 and it is dropped, by 591 its left edge sits at 847; fractional shifts are kept.
    const Case cases[] = {{0, 0, true},    {-511, 0, true},   {-512, 0, false}, {590, 0, true},
                          {591, 0, false}, {0, -255, true},   {0, -256, false}, {0, 600, true},
                          {0, 601, false}, {-300.5f, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(QuadOnSurface(q, c.Dx, c.Dy, 847, 601), c.On) << c.Dx << ',' << c.Dy;
}

} // namespace
