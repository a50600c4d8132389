#include "ui/EditorLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Size {
    int W, H;
};
const Size Sizes[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {2560, 1440}, {1025, 769}};
// Shorter than the design: 2560 x 1440 at scale 2, the minimum, one period short and just short.
const Size ShortSizes[] = {{1280, 720}, {1024, 600}, {1024, 756}, {1100, 767}, {1280, 601}};

TEST(EditorLayout, ThePanelTakesTheRoomTheRestKeepsItsPlace) {
    const LayoutRect panel{162, 154, 847, 601};
    const LayoutRect toolSlot{0, 382, 72, 58};  // the tool column
    const LayoutRect group{295, 91, 55, 55};    // the group row
    const LayoutRect undo{560, 28, 35, 30};     // the header's left part
    const LayoutRect play{742, 28, 35, 30};     // the player
    const LayoutRect scrollX{168, 760, 833, 9}; // under the panel
    const LayoutRect scrollY{1008, 160, 9, 585};
    for (const Size s : Sizes) {
        const int dx = s.W - 1024, dy = s.H - 768;
        const LayoutRect p = PlaceControl(panel, Anchor::Grow, s.W, s.H);
        EXPECT_EQ(p, (LayoutRect{162, 154, s.W - 177, s.H - 167})) << s.W << "x" << s.H;
        EXPECT_EQ(PlaceControl(toolSlot, Anchor::Left, s.W, s.H), toolSlot);
        EXPECT_EQ(PlaceControl(group, Anchor::Left, s.W, s.H), group);
        EXPECT_EQ(PlaceControl(undo, Anchor::Left, s.W, s.H), undo);
        // The player keeps its distance from the right edge and its size.
        EXPECT_EQ(PlaceControl(play, Anchor::Right, s.W, s.H), (LayoutRect{742 + dx, 28, 35, 30}));
        EXPECT_EQ(PlaceControl(scrollX, Anchor::GrowWide, s.W, s.H),
                  (LayoutRect{168, 760 + dy, 833 + dx, 9}));
        EXPECT_EQ(PlaceControl(scrollY, Anchor::GrowTall, s.W, s.H),
                  (LayoutRect{1008 + dx, 160, 9, 585 + dy}));
        EXPECT_EQ(PlaceControl({1010, 756, 14, 12}, Anchor::Corner, s.W, s.H),
                  (LayoutRect{1010 + dx, 756 + dy, 14, 12}));
    }
    // Narrower than the design or shorter than the minimum (a window manager that ignores
    // the minimum): the layout stays that of the smallest window.
    EXPECT_EQ(PlaceControl(panel, Anchor::Grow, 800, 768), panel);
    EXPECT_EQ(PlaceControl(panel, Anchor::Grow, 800, 500), (LayoutRect{162, 154, 847, 433}));
}

// Rows of the tool column: the paint group's fill, the title, the slots, the sliders.
const LayoutRect ColumnTop{0, 299, 145, 33}, ColumnBottom{0, 712, 142, 35};

TEST(EditorLayout, InAShortWindowTheToolColumnRisesAndStaysWhole) {
    const LayoutRect panel{162, 154, 847, 601};
    for (const Size s : ShortSizes) {
        const LayoutGrowth g = GrowthFor(s.W, s.H);
        EXPECT_EQ(g.DY, s.H - 768);
        // By whole periods of the weave, just enough to end inside the window.
        EXPECT_EQ(g.Rise % 12, 0);
        EXPECT_GE(g.Rise, 768 - s.H);
        EXPECT_LT(g.Rise, 768 - s.H + 12) << s.W << "x" << s.H;
        const LayoutRect top = PlaceControl(ColumnTop, Anchor::Column, s.W, s.H);
        const LayoutRect bottom = PlaceControl(ColumnBottom, Anchor::Column, s.W, s.H);
        EXPECT_EQ(top.Y, 299 - g.Rise);
        EXPECT_EQ(bottom.Y - top.Y, 712 - 299); // moved as one
        EXPECT_GE(top.Y, EditorHeaderHeight) << s.W << "x" << s.H;
        EXPECT_LE(bottom.Y + bottom.H, s.H) << s.W << "x" << s.H;
        // The panel keeps its top and ends above the bottom edge as at the design size.
        EXPECT_EQ(PlaceControl(panel, Anchor::Grow, s.W, s.H),
                  (LayoutRect{162, 154, std::max(s.W, 1024) - 177, s.H - 167}));
        EXPECT_EQ(PlaceControl({1010, 756, 14, 12}, Anchor::Corner, s.W, s.H).Y + 12, s.H);
    }
    // At the design height and above, the column keeps its place.
    for (const Size s : Sizes)
        EXPECT_EQ(PlaceControl(ColumnTop, Anchor::Column, s.W, s.H), ColumnTop);
    EXPECT_EQ(GrowthFor(1280, 720), (LayoutGrowth{256, -48, 48}));
    EXPECT_EQ(GrowthFor(1024, 600), (LayoutGrowth{0, -168, 168}));
    EXPECT_EQ(GrowthFor(1024, 400), GrowthFor(1024, 600));
}

TEST(EditorLayout, ShiftsAddUpToThePlace) {
    const LayoutRect play{742, 28, 35, 30}, panel{162, 154, 847, 601};
    const LayoutGrowth design{}, big = GrowthFor(2560, 1440);
    for (const Anchor a : {Anchor::Right, Anchor::Grow, Anchor::GrowWide, Anchor::GrowTall,
                           Anchor::Corner, Anchor::Column})
        for (const LayoutRect r : {play, panel, ColumnTop}) {
            // 1024 -> 2560 -> 1280 x 1024 -> 1280 x 720 -> 1024 x 768, as a window is
            // maximised, resized, moved to a smaller screen and restored.
            const LayoutRect large = ShiftControl(r, a, design, big);
            EXPECT_EQ(large, PlaceControl(r, a, 2560, 1440));
            const LayoutRect mid = ShiftControl(large, a, big, GrowthFor(1280, 1024));
            EXPECT_EQ(mid, PlaceControl(r, a, 1280, 1024));
            const LayoutRect small =
                ShiftControl(mid, a, GrowthFor(1280, 1024), GrowthFor(1280, 720));
            EXPECT_EQ(small, PlaceControl(r, a, 1280, 720));
            EXPECT_EQ(ShiftControl(small, a, GrowthFor(1280, 720), design), r);
        }
}

TEST(EditorLayout, BackPiecesCoverTheWindowOnceFromInsideTheirPictures) {
    std::vector<Size> all(std::begin(Sizes), std::end(Sizes));
    all.insert(all.end(), std::begin(ShortSizes), std::end(ShortSizes));
    for (const Size s : all) {
        const std::vector<BackPiece> pieces = EditorBackPieces(s.W, s.H);
        std::vector<int> covered(size_t(s.W) * s.H, 0);
        for (const BackPiece& p : pieces) {
            const LayoutRect& src = p.Source;
            const LayoutRect& d = p.Dest;
            const LayoutRect area = BackPictureArea(p.Picture);
            EXPECT_TRUE(src.X >= 0 && src.Y >= 0 && src.W > 0 && src.H > 0 &&
                        src.X + src.W <= area.W && src.Y + src.H <= area.H);
            // A piece is copied or repeated, never squeezed.
            EXPECT_GE(d.W, src.W);
            EXPECT_GE(d.H, src.H);
            for (int y = d.Y; y < d.Y + d.H; ++y)
                for (int x = d.X; x < d.X + d.W; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < s.W && y < s.H) << x << "," << y;
                    ++covered[size_t(y) * s.W + x];
                }
        }
        for (size_t i = 0; i < covered.size(); ++i)
            ASSERT_EQ(covered[i], 1) << s.W << "x" << s.H << " at " << i % s.W << "," << i / s.W;
    }
}

// Where a piece's source lies in the designed background.
LayoutRect inDesign(const BackPiece& p) {
    const LayoutRect a = BackPictureArea(p.Picture);
    return {a.X + p.Source.X, a.Y + p.Source.Y, p.Source.W, p.Source.H};
}

TEST(EditorLayout, AtTheDesignSizeTheBackIsTheDesignedPicture) {
    for (const BackPiece& p : EditorBackPieces(1024, 768)) {
        EXPECT_NE(p.Picture, BackPicture::Weave);
        EXPECT_EQ(inDesign(p), p.Dest);
    }
}

// The pictures together are the design: the generator cuts each from it without overlap.
TEST(EditorLayout, ThePicturesTileTheDesign) {
    std::vector<int> covered(1024 * 768, 0);
    for (const BackPicture picture : BackPictures) {
        if (picture == BackPicture::Weave) continue;
        const LayoutRect a = BackPictureArea(picture);
        for (int y = a.Y; y < a.Y + a.H; ++y)
            for (int x = a.X; x < a.X + a.W; ++x)
                ++covered[size_t(y) * 1024 + x];
    }
    for (size_t i = 0; i < covered.size(); ++i)
        ASSERT_EQ(covered[i], 1) << i % 1024 << "," << i / 1024;
}

// A short window: the guide gives way to plain weave, and the risen column and the weave
// around it keep the weave's phase (moved by whole periods).
TEST(EditorLayout, AShortWindowTradesTheGuideForWeaveInPhase) {
    for (const Size s : ShortSizes) {
        bool guide = false;
        for (const BackPiece& p : EditorBackPieces(s.W, s.H)) {
            guide = guide || p.Picture == BackPicture::Guide;
            const LayoutRect d = inDesign(p);
            if (p.Picture != BackPicture::Body && p.Picture != BackPicture::Head) {
                EXPECT_EQ((p.Dest.Y - d.Y) % 12, 0) << s.W << "x" << s.H << " " << d.Y;
            }
            // A short window leaves out rows, never squeezes them.
            EXPECT_GE(p.Dest.H, p.Source.H);
        }
        EXPECT_FALSE(guide) << s.W << "x" << s.H;
    }
    for (const Size s : Sizes) {
        int guides = 0;
        for (const BackPiece& p : EditorBackPieces(s.W, s.H))
            guides += p.Picture == BackPicture::Guide;
        EXPECT_EQ(guides, 1);
    }
}

TEST(EditorLayout, TheRightEndOfTheHeaderMovesWithTheEdge) {
    // The player corner's piece lands at the same distance from the right edge.
    for (const Size s : Sizes) {
        bool found = false;
        for (const BackPiece& p : EditorBackPieces(s.W, s.H))
            if (p.Picture == BackPicture::Head && p.Source.X + p.Source.W == 1024) {
                EXPECT_EQ(p.Dest.X + p.Dest.W, s.W);
                EXPECT_LE(p.Source.X, 734); // the whole player corner
                found = true;
            }
        EXPECT_TRUE(found);
    }
}

} // namespace
