#include "retouch/WorkMask.h"
#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct Mask : EditorState {
    Mask() {
        View.ShowPhoto(2048, 2048);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Polygon.SetCommitTarget(Layers.Selection(), false);
    }
    uint8_t at(int x, int y) const { return WorkMask[size_t(y) * 2048 + x]; }
    void polygon(std::initializer_list<std::pair<int, int>> points) {
        auto prev = *(points.end() - 1);
        for (auto p : points) {
            ToggleEdgeSpan(*this, prev.first, prev.second, p.first, p.second);
            prev = p;
        }
    }
    void fill(uint8_t v) { std::fill(WorkMask.begin(), WorkMask.end(), v); }
};

TEST(WorkMask, TriangleIsFilledEvenOdd) {
    Mask m;
    m.polygon({{10, 10}, {100, 10}, {10, 100}});
    EXPECT_EQ(m.at(20, 20), 255);
    EXPECT_EQ(m.at(95, 95), 0);
    EXPECT_EQ(m.at(5, 50), 0);
    EXPECT_EQ(m.at(2047, 50), 0); // toggled twice to the border
    for (int x = 0; x < 2048; ++x)
        ASSERT_EQ(m.at(x, 100), 0) << x; // lower end row excluded
    // The slanted edge's crossing column comes from single-float accumulation.
    EXPECT_EQ(m.at(10, 10), 255);
    EXPECT_EQ(m.at(99, 10), 255);
    EXPECT_EQ(m.at(100, 10), 0);
}

TEST(WorkMask, EdgesOutsideTheMaskToggleNothingOrWholeRows) {
    Mask m;
    m.polygon({{2048, 0}, {2048, 50}});
    ToggleEdgeSpan(m, 2048, 0, 2048, 50);
    ToggleEdgeSpan(m, 5, 7, 900, 7); // horizontal
    for (uint8_t v : m.WorkMask)
        ASSERT_EQ(v, 0);
    ToggleEdgeSpan(m, 3, 2040, 3, 2100); // rows past the mask are dropped
    EXPECT_EQ(m.at(3, 2047), 255);
    ToggleEdgeSpan(m, -40, 0, -40, 2); // left of the mask: the whole row
    EXPECT_EQ(m.at(0, 1), 255);
}

TEST(WorkMask, BlurAveragesInPlaceFourTimesPerPixel) {
    Mask m;
    m.View.ShowPhoto(5, 4);
    // A single 255 at (2, 1): walk the in-place order by hand.
    m.WorkMask[1 * 2048 + 2] = 255;
    BlurWorkMask(m);
    // (1,1): neighbours sum 255, own 0: 28, then (255+28)/9 = 31, (255+31)/9 = 31, 31.
    EXPECT_EQ(m.at(1, 1), 31);
    // (2,1): left 31, own 255: 286/9 = 31, 62/9 = 6, 37/9 = 4, 35/9 = 3.
    EXPECT_EQ(m.at(2, 1), 3);
    // (3,1): left 3, (2,1) is no longer a neighbour of weight: 3/9 = 0.
    EXPECT_EQ(m.at(3, 1), 0);
    // (1,2): above (0..2,1) = 0 + 31 + 3 = 34: 34/9 = 3, 37/9 = 4, 38/9 = 4, 4.
    EXPECT_EQ(m.at(1, 2), 4);
    EXPECT_EQ(m.at(4, 1), 0); // border column untouched
    EXPECT_EQ(m.at(2, 0), 0);
}

// The blur as it reads: per pixel, four averages of its 3x3 neighbourhood in turn.
void referenceBlur(std::vector<uint8_t>& m, int w, int h) {
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i)
                        sum += m[size_t(y + j) * 2048 + x + i];
                m[size_t(y) * 2048 + x] = uint8_t(sum / 9);
            }
}

TEST(WorkMask, BlurMatchesTheStepByStepAverages) {
    Mask m;
    m.View.ShowPhoto(301, 97);
    uint32_t seed = 12345;
    for (uint8_t& v : m.WorkMask) {
        seed = seed * 1103515245u + 12345u;
        v = (seed >> 20) & 1 ? 255 : uint8_t(seed >> 24);
    }
    std::vector<uint8_t> expected = m.WorkMask;
    referenceBlur(expected, 301, 97);
    BlurWorkMask(m);
    EXPECT_EQ(m.WorkMask, expected);
}

// Sparse masks: the blur works only near the mask's area, and must give what blurring
// everything gives, the faint tails its largest values leave included.
TEST(WorkMask, BlurOfASmallAreaMatchesTheStepByStepAverages) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1; // a block of 255
    };
    const Case cases[] = {{"one pixel", 100, 70, 100, 70},
                          {"block", 60, 40, 120, 90},
                          {"at the photo's corner", 0, 0, 30, 20},
                          {"at its far edges", 250, 120, 299, 149},
                          {"a row", 10, 75, 290, 75},
                          {"nothing", 1, 1, 0, 0}};
    for (const Case& c : cases) {
        Mask m;
        m.View.ShowPhoto(300, 150);
        m.fill(0);
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                m.WorkMask[size_t(y) * 2048 + x] = 255;
        std::vector<uint8_t> expected = m.WorkMask;
        referenceBlur(expected, 300, 150);
        BlurWorkMask(m);
        EXPECT_EQ(m.WorkMask, expected) << c.name;
    }
}

// A commit writes, and so records for undo, only the tiles its mask reaches.
TEST(WorkMask, CommitTouchesOnlyTheMasksArea) {
    struct Tiles : TileWriteGuard {
        std::set<std::pair<int, int>> seen;
        void BeforeTileWrite(TBuffor_Rysowania&, int32_t c, int32_t r) override {
            seen.insert({c, r});
        }
    } guard;
    Mask m;
    m.Polygon.Target()->WriteGuard = &guard;
    m.fill(0);
    m.WorkMask[size_t(300) * 2048 + 700] = 9;  // tile (2, 1)
    m.WorkMask[size_t(520) * 2048 + 260] = 40; // tile (1, 2)
    const MaskArea area = CommitWorkMask(m);
    EXPECT_EQ(area, (MaskArea{260, 300, 700, 520}));
    EXPECT_EQ(guard.seen, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(m.Polygon.Target()->PixelAt(700, 300)[0], 9);
    EXPECT_EQ(m.Polygon.Target()->PixelAt(260, 520)[3], 40);
    guard.seen.clear();
    m.fill(0);
    EXPECT_TRUE(CommitWorkMask(m).Empty());
    EXPECT_TRUE(guard.seen.empty());
}

TEST(WorkMask, BlurLeavesBordersAndSmallPhotos) {
    Mask m;
    m.fill(255);
    m.View.ShowPhoto(2, m.PhotoHeight());
    BlurWorkMask(m);
    for (uint8_t v : m.WorkMask)
        ASSERT_EQ(v, 255);
    m.View.ShowPhoto(300, 200);
    m.WorkMask[100 * 2048 + 100] = 0;
    BlurWorkMask(m);
    EXPECT_LT(m.at(100, 100), 255);
    EXPECT_EQ(m.at(299, 100), 255); // outside the photo's interior
    EXPECT_EQ(m.at(100, 199), 255);
}

TEST(WorkMask, CommitAddsOrSubtractsSaturating) {
    struct Case {
        bool alphaOnly;
        int subtract;
        uint32_t before;
        uint8_t mask;
        uint32_t after;
    };
    const Case cases[] = {
        {false, 0, 0x10203040u, 0x20, 0x30405060u}, {false, 0, 0xF0F0F0F0u, 0x20, 0xFFFFFFFFu},
        {false, 1, 0x10203040u, 0x18, 0x00081828u}, {true, 0, 0x10203040u, 0xF0, 0xFF203040u},
        {true, 1, 0x10203040u, 0x08, 0x08203040u},  {true, 1, 0x10203040u, 0x20, 0x00203040u},
    };
    for (const Case& c : cases) {
        Mask m;
        m.Polygon.SetCommitTarget(m.Layers.Selection(), c.alphaOnly);
        m.Polygon.Begin(c.subtract);
        m.Polygon.Target()->Fill(c.before);
        m.fill(c.mask);
        CommitWorkMask(m);
        EXPECT_EQ(m.Polygon.Target()->Word(0, 0), c.after);
        EXPECT_EQ(m.Polygon.Target()->Word(2047, 2047), c.after);
        EXPECT_EQ(m.Polygon.Target()->Word(2048, 5), c.before); // the 2049th column stays
        EXPECT_EQ(m.Polygon.Target()->Word(5, 2048), c.before);
    }
}

TEST(WorkMask, FullMaskTwiceSaturatesThenSubtractEmpties) {
    Mask m;
    m.Polygon.SetCommitTarget(m.Layers.Selection(), true);
    m.fill(255);
    CommitWorkMask(m);
    CommitWorkMask(m);
    EXPECT_EQ(m.Polygon.Target()->PixelAt(700, 700)[3], 255);
    m.Polygon.Begin(true); // already under way: only the direction changes
    CommitWorkMask(m);
    EXPECT_EQ(m.Polygon.Target()->PixelAt(700, 700)[3], 0);
}

} // namespace
