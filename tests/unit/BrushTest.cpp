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
    const SliderGeometry track{0, 142};
    for (const Case c : {Case{0, 26, -3}, Case{30, 26, -3}, Case{53, 49, 13}, Case{122, 118, 61},
                         Case{500, 118, 61}}) {
        EditorState s;
        EXPECT_EQ(SizeTrackMove(s, track, c.x), c.knobLeft) << c.x;
        EXPECT_EQ(s.BrushSize, c.size) << c.x;
    }

    EditorState s;
    EXPECT_EQ(SoftnessTrackMove(s, track, 80), 76);
    EXPECT_FLOAT_EQ(s.BrushSoftness, 46.0f / 92.0f);
    // Size 61 at softness 0.5: band Round(30.5) = 30 (ties to even); the brush is rebuilt.
    SizeTrackMove(s, track, 122);
    EXPECT_EQ(BrushSoftBand(s), 30);
    TBrush expected;
    MakeBrush(expected, 61, 30);
    EXPECT_EQ(s.ActiveBrush.Data, expected.Data);
}

} // namespace
