#include "retouch/Brush.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> row64(const TBrush& b, int from, int to, int step = 1) {
    std::vector<int> out;
    for (int x = from; x <= to; x += step)
        out.push_back(b.Data[64 * 128 + x]);
    return out;
}

int nonZero(const TBrush& b) {
    int n = 0;
    for (uint8_t v : b.Data)
        n += v != 0;
    return n;
}

TEST(Brush, HardBrushIsSolidAcrossItsDiameter) {
    TBrush b;
    MakeBrush(b, 10, 0);
    EXPECT_EQ(row64(b, 53, 75),
              (std::vector<int>{0,   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
}

TEST(Brush, SoftRimFallsOffWithTiesToEven) {
    TBrush b;
    MakeBrush(b, 10, 5);
    const std::vector<int> expected = {0,   51,  102, 153, 204, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 230, 178, 128, 76,  26,  0};
    EXPECT_EQ(row64(b, 54, 74), expected);
}

TEST(Brush, StartBrushRimOverwritesTheCentre) {
    TBrush b;
    MakeBrush(b, 64, 64);
    EXPECT_EQ(b.Data[64 * 128 + 64], 253);
    EXPECT_EQ(row64(b, 0, 64, 8), (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 253}));
    EXPECT_EQ(row64(b, 72, 120, 8), (std::vector<int>{221, 189, 157, 126, 94, 62, 30}));
}

TEST(Brush, NegativeSizesLeaveAtMostTheCentre) {
    TBrush b;
    MakeBrush(b, -3, -3);
    EXPECT_EQ(nonZero(b), 1);
    EXPECT_EQ(b.Data[64 * 128 + 64], 255);
    MakeBrush(b, -3, 0);
    EXPECT_EQ(nonZero(b), 0);
}

TEST(Brush, ANegativeSoftBandWidensTheCoreButStaysInsideTheSquare) {
    TBrush b;
    MakeBrush(b, 61, -3); // core radius 64 after halving: clipped at the square's edges
    EXPECT_EQ(b.Data.size(), 128u * 128u);
    EXPECT_EQ(b.Data[64 * 128 + 0], 255);
    EXPECT_EQ(b.Data[64 * 128 + 127], 255);
    EXPECT_EQ(b.Data[0], 0); // corners stay outside the circle
}

TEST(Brush, SlidersMapKnobPositionToSizeAndSoftness) {
    struct Case {
        int x;
        int knobLeft;
        int size;
    };
    // Size 1 + Round(255 t^2) over the knob's travel t = 0..1: fine steps for small brushes.
    const SliderGeometry track{0, 142};
    for (const Case c : {Case{0, 26, 1}, Case{30, 26, 1}, Case{53, 49, 17}, Case{99, 95, 144},
                         Case{122, 118, 256}, Case{500, 118, 256}}) {
        EditorState s;
        EXPECT_EQ(SizeTrackMove(s, track, c.x), c.knobLeft) << c.x;
        EXPECT_EQ(s.Brush.Size(), c.size) << c.x;
        EXPECT_EQ(SizeFromKnob(track, KnobForSize(track, c.size)), c.size) << c.x;
    }
    EXPECT_EQ(KnobForSize(track, 64), 72); // the start size: the knob shows it
    EXPECT_EQ(KnobForSize(SliderGeometry{10, 142}, 1), 36);

    EditorState s;
    EXPECT_EQ(SoftnessTrackMove(s, track, 80), 76);
    EXPECT_FLOAT_EQ(s.Brush.Softness(), 46.0f / 92.0f);
    // Size 17 at softness 0.5: band Round(8.5) = 8 (ties to even); the brush is rebuilt.
    SizeTrackMove(s, track, 53);
    EXPECT_EQ(s.Brush.SoftBand(), 8);
    TBrush expected;
    MakeBrush(expected, 17, 8);
    EXPECT_EQ(s.Brush.Stamp().Data, expected.Data);
}

// Beyond radius 64 the square grows with the brush, and its rim keeps the small brush's
// shape: the same clipped last ring, the same fall-off per ring.
TEST(Brush, LargeBrushGrowsItsSquare) {
    struct Case {
        int radius, softBand, side;
    };
    for (const Case c : {Case{64, 64, 128}, Case{65, 0, 130}, Case{256, 256, 512},
                         Case{256, -11, 534}, Case{-3, -3, 128}}) {
        TBrush b;
        MakeBrush(b, c.radius, c.softBand);
        EXPECT_EQ(b.Width, c.side) << c.radius;
        EXPECT_EQ(b.Height, c.side) << c.radius;
        EXPECT_EQ(b.Data.size(), size_t(c.side) * size_t(c.side)) << c.radius;
    }
    TBrush big;
    MakeBrush(big, 256, 0);
    const auto at = [&](int x, int y) { return int(big.Data[size_t(y) * 512 + size_t(x)]); };
    EXPECT_EQ(at(256, 256), 255);
    EXPECT_EQ(at(0, 256), 255);   // the left end of the diameter
    EXPECT_EQ(at(511, 256), 255); // the right end: the ring at 512 falls outside
    EXPECT_EQ(at(0, 0), 0);
    // Shrinking back gives the small brush exactly.
    MakeBrush(big, 10, 5);
    TBrush small;
    MakeBrush(small, 10, 5);
    EXPECT_EQ(big.Width, 128);
    EXPECT_EQ(big.Data, small.Data);
}

} // namespace
