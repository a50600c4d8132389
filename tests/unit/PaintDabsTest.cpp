#include "retouch/PaintDabs.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A photo-sized state with headless layers and the start brush.
struct Paint : EditorState {
    Paint() {
        PhotoWidth = PhotoHeight = 2048;
        for (auto* layer :
             {&PhotoLayer, &SelectionLayer, &TintLayer, &PaintAreaLayer, &LacquerLayer})
            *layer = std::make_unique<TBuffor_Rysowania>();
        MakeBrush(ActiveBrush, 64, 64);
    }
    const uint8_t* lacquer(int x, int y) const { return LacquerLayer->PixelAt(x, y); }
    int dirtyCount() const {
        int n = 0;
        for (auto& row : LacquerLayer->Dirty)
            for (bool d : row)
                n += d;
        return n;
    }
};

TEST(PaintDabs, SprayKeepsTheShadingAndShiftsItByTheColour) {
    Paint p;
    p.PhotoLayer->Fill(0xFF102030u); // R 0x30, G 0x20, B 0x10: grey 32
    p.PaintColour.Rgb = 0x808080;
    SprayDab(p, 500, 500);
    const uint8_t* c = p.lacquer(500, 500);
    EXPECT_EQ(c[0], 32);
    EXPECT_EQ(c[1], 32);
    EXPECT_EQ(c[2], 32);
    EXPECT_EQ(c[3], 253); // the start brush's centre

    Paint q;
    q.PhotoLayer->Fill(0xFF646464u); // grey 100
    q.PaintColour.Rgb = 0x10F0C8;    // red 200, green 240, blue 16
    SprayDab(q, 500, 500);
    const uint8_t* d = q.lacquer(500, 500);
    EXPECT_EQ(d[0], 172);
    EXPECT_EQ(d[1], 212);
    EXPECT_EQ(d[2], 0); // clamped
}

TEST(PaintDabs, RepeatedSprayingMixesTowardsTheColourAndSaturates) {
    Paint p;
    p.PhotoLayer->Fill(0xFF808080u);
    p.PaintColour.Rgb = 0x000000; // target grey 0
    SprayDab(p, 300, 300);
    const int firstRed = p.lacquer(300 + 40, 300)[0];
    EXPECT_EQ(firstRed, 0);
    p.PaintColour.Rgb = 0xFFFFFF; // target 255 from now on
    SprayDab(p, 300, 300);
    // Coverage v at column 104 of the brush: ((255 - v) * 0 + v * 255) / 255 = v.
    const int v = p.ActiveBrush.Data[64 * 128 + 104];
    EXPECT_EQ(p.lacquer(340, 300)[0], v);
    for (int i = 0; i < 20; ++i)
        SprayDab(p, 300, 300);
    EXPECT_EQ(p.lacquer(300, 300)[3], 255);
    // The mix truncates: with coverage below 255 it settles one short of a target of 255.
    EXPECT_EQ(p.lacquer(300, 300)[0], 254);
    p.PaintColour.Rgb = 0x000000;
    for (int i = 0; i < 20; ++i)
        SprayDab(p, 300, 300);
    EXPECT_EQ(p.lacquer(300, 300)[0], 0);
}

TEST(PaintDabs, StampIsClippedAndMarksCornerTiles) {
    Paint p;
    p.ViewZoom = 0.5f;
    SprayDab(p, 5, 600); // Round(10) = 10, Round(1200): the stamp spans columns -54..73
    for (int y = 1136; y < 1264; ++y)
        ASSERT_EQ(p.lacquer(74, y)[3], 0) << y;
    EXPECT_GT(p.lacquer(10, 1200)[3], 0);
    EXPECT_GT(p.lacquer(70, 1200)[3], 0);
    // Tile column 0 only (left -54 divides to 0 toward zero), rows 4 of 1136..1263.
    EXPECT_TRUE(p.LacquerLayer->Dirty[4][0]);
    EXPECT_EQ(p.dirtyCount(), 1);

    Paint q;
    SprayDab(q, 2040, 2040); // over the far corner: pixels up to 2048, tiles 7 only
    EXPECT_GT(q.lacquer(2048, 2048)[3], 0);
    EXPECT_TRUE(q.LacquerLayer->Dirty[7][7]);
    EXPECT_EQ(q.dirtyCount(), 1);

    Paint r;
    SprayDab(r, 256, 100); // across a tile border
    EXPECT_TRUE(r.LacquerLayer->Dirty[0][0]);
    EXPECT_TRUE(r.LacquerLayer->Dirty[0][1]);
    EXPECT_EQ(r.dirtyCount(), 2);
}

TEST(PaintDabs, EraserLowersCoverageOnly) {
    Paint p;
    p.LacquerLayer->Fill(0x80112233u);
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.LacquerLayer->Word(400, 400), 0x00112233u); // 128 - 253 stops at 0
    EXPECT_EQ(p.lacquer(400 + 40, 400)[3], 128 - p.ActiveBrush.Data[64 * 128 + 104]);
    EXPECT_EQ(p.LacquerLayer->Word(600, 400), 0x80112233u);
}

TEST(PaintDabs, ConfinementScalesByThePaintAreasAlpha) {
    Paint p;
    p.PaintConfined = true;
    p.LacquerLayer->Fill(0x80000000u);
    SprayDab(p, 400, 400);
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.lacquer(400, 400)[3], 128); // empty area: neither dab changes coverage

    p.PaintAreaLayer->Fill(0x80000000u); // alpha 128: 253 * 128 / 256 = 126
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.lacquer(400, 400)[3], 2);
}

} // namespace
