#include "ui/EditorLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Size {
    int W, H;
};
const Size Sizes[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {2560, 1440}, {1025, 769}};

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
    // Smaller than the design (a window manager that ignores the minimum): no control shrinks.
    EXPECT_EQ(PlaceControl(panel, Anchor::Grow, 800, 600), panel);
}

TEST(EditorLayout, ShiftsAddUpToThePlace) {
    const LayoutRect play{742, 28, 35, 30}, panel{162, 154, 847, 601};
    for (const Anchor a :
         {Anchor::Right, Anchor::Grow, Anchor::GrowWide, Anchor::GrowTall, Anchor::Corner})
        for (const LayoutRect r : {play, panel}) {
            // 1024 -> 2560 -> 1280, as a window is maximised and resized again.
            const LayoutRect big = ShiftControl(r, a, 1536, 672);
            EXPECT_EQ(ShiftControl(big, a, -1280, -416), PlaceControl(r, a, 1280, 1024));
            EXPECT_EQ(ShiftControl(big, a, -1536, -672), r);
        }
}

TEST(EditorLayout, BackPiecesCoverTheWindowOnceFromInsideTheDesign) {
    for (const Size s : Sizes) {
        const std::vector<BackPiece> pieces = EditorBackPieces(s.W, s.H);
        std::vector<int> covered(size_t(s.W) * s.H, 0);
        for (const BackPiece& p : pieces) {
            const LayoutRect& src = p.Source;
            const LayoutRect& d = p.Dest;
            EXPECT_TRUE(src.X >= 0 && src.Y >= 0 && src.W > 0 && src.H > 0 &&
                        src.X + src.W <= 1024 && src.Y + src.H <= 768);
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

TEST(EditorLayout, AtTheDesignSizeTheBackIsTheDesignedPicture) {
    for (const BackPiece& p : EditorBackPieces(1024, 768))
        EXPECT_EQ(p.Source, p.Dest);
}

TEST(EditorLayout, TheRightEndOfTheHeaderMovesWithTheEdge) {
    // The player corner's piece lands at the same distance from the right edge.
    for (const Size s : Sizes) {
        bool found = false;
        for (const BackPiece& p : EditorBackPieces(s.W, s.H))
            if (p.Source.Y == 0 && p.Source.X + p.Source.W == 1024) {
                EXPECT_EQ(p.Dest.X + p.Dest.W, s.W);
                EXPECT_LE(p.Source.X, 734); // the whole player corner
                found = true;
            }
        EXPECT_TRUE(found);
    }
}

} // namespace
