/*
 * Drives an editor state through the panel mouse router the way a user would, with moves, presses,
 * releases and double clicks, then checks the polygon's vertex list, the work mask and the pixels
 * committed to a layer. The Poly fixture shows a 1000x1000 photo at zoom 1, makes the selection
 * the commit target, installs a close-question hook that counts its calls and returns a settable
 * answer, and begins a polygon. The tests cover closing by nearness or double click, abandoning
 * with a right click, subtracting, clamping, a full vertex list, each commit target, taking
 * corners back and moving a corner of a closed outline, plus spray and erase routing. Several
 * tests build the expected pixels with a second fixture drawn the slow way, so both sides go
 * through the same commit code.
 */
#include "retouch/PolygonTool.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/MouseRouting.h"
#include "state/EditorState.h"

#include "support/PolygonSetup.h"
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A 1000x1000 photo at zoom 1 with no offsets: panel points are photo points.
struct Poly : EditorState {
    // The selection becomes the commit target with the flag false; the tint test passes true and
    // sees only the top byte of each word change.
    Poly() {
        View.ShowPhoto(1000, 1000);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Tool.SwitchGroup(ToolGroup::Selection);
        Polygon.SetCommitTarget(Layers.Selection(), false);
        // Each question bumps `questions` and returns `answer`, so a test sets `answer = false`
        // before clicking to take the "No" path.
        mouse.AskClosePolygon = [this] {
            ++questions;
            return answer;
        };
        // Slot 0 starts an adding polygon; the tests that pass 1 see the committed area removed
        // from the target instead.
        BeginPolygon(*this, 0);
    }
    // The moving vertex trails the pointer by one move event: move twice, then click.
    void click(int x, int y) {
        // The second move brings the trailing vertex onto (x, y) before the left press (false)
        // places it.
        mouse.Panel1MouseMove(x, y);
        mouse.Panel1MouseMove(x, y);
        mouse.Panel1MouseDown(false);
        mouse.Panel1MouseUp();
    }
    // The second press wraps the double-click event between press and release, the order a
    // windowing system delivers them.
    void doubleClick(int x, int y) {
        click(x, y);
        mouse.Panel1MouseDown(false);
        mouse.Panel1DblClick();
        mouse.Panel1MouseUp();
    }
    // Corners (100,100), (300,100) and (200,300): (200,150) lies inside the triangle and (200,50)
    // above it, the points the tests probe.
    void triangle() {
        click(100, 100);
        click(300, 100);
        click(200, 300);
    }
    uint8_t alpha(int x, int y) const { return Layers.Selection()->PixelAt(x, y)[3]; }
    // Any non-zero byte means edges drawn for the current outline are still in the work mask.
    bool maskEmpty() const {
        for (uint8_t v : WorkMask)
            if (v) return false;
        return true;
    }

    // Members are initialised before the constructor body runs, so `mouse` already exists when the
    // constructor sets its AskClosePolygon hook.
    PanelMouse mouse{*this};
    bool answer = true;
    int questions = 0;
};

TEST(PolygonTool, ClickNearTheFirstVertexAsksAndYesCommits) {
    Poly p;
    p.triangle();
    EXPECT_EQ(p.Polygon.Count(), 3);
    // (103,104) is 3 and 4 away from (100,100), so 9 + 16 = 25 is under the limit and the tool
    // asks.
    p.click(103, 104); // squared distance 25 < 100
    EXPECT_EQ(p.questions, 1);
    // After "Yes" the list is empty but the tool is not idle and stays in polygon mode, ready for
    // the next outline.
    EXPECT_EQ(p.Polygon.Count(), 0);
    EXPECT_FALSE(p.Polygon.Idle());
    EXPECT_EQ(p.Tool.Mode(), PanelMode::Polygon);
    // Inside, the in-place blur truncates 255 to 254 once any neighbour is below 255.
    EXPECT_EQ(p.Layers.Selection()->Word(200, 150), 0xFEFEFEFEu);
    EXPECT_EQ(p.alpha(200, 50), 0);
    EXPECT_GT(p.alpha(200, 101), 0); // the blurred rim
    EXPECT_LT(p.alpha(200, 101), 255);
    EXPECT_TRUE(p.maskEmpty());
    EXPECT_FALSE(p.Layers.PaintConfined()); // only paint-area commits confine the spray
}

TEST(PolygonTool, ClickAtTenPanelPixelsPlacesAVertex) {
    Poly p;
    p.triangle();
    // 6*6 + 8*8 = 100 is not under the limit, so the comparison is strict and this click adds a
    // fourth vertex without asking.
    p.click(106, 108); // squared distance 100
    EXPECT_EQ(p.questions, 0);
    EXPECT_EQ(p.Polygon.Count(), 4);
}

TEST(PolygonTool, NoAddsTheVertexAndContinues) {
    Poly p;
    p.answer = false;
    p.triangle();
    // With "No" the near click becomes an ordinary fourth vertex and nothing reaches the
    // selection, so (200,150) stays 0.
    p.click(103, 104);
    EXPECT_EQ(p.questions, 1);
    EXPECT_EQ(p.Polygon.Count(), 4);
    EXPECT_EQ(p.alpha(200, 150), 0);
}

// The offsets are photo pixels; scaled by the zoom they are compared with 100 squared panel
// pixels. At zoom 2, (3,3) is (6,6) at 72 and asks, while (3,4) is (6,8) at 100 and does not. At
// 0.5, (12,15) is (6,7.5) at 92.25 and asks, while (12,16) is (6,8) at 100 and does not.
TEST(PolygonTool, ClosingDistanceIsTenPanelPixelsAtAnyZoom) {
    struct Case {
        float zoom;
        int dx, dy;
        bool asks;
    };
    for (const Case c : {Case{1, 6, 7, true}, Case{2, 3, 3, true}, Case{2, 3, 4, false},
                         Case{0.5f, 12, 15, true}, Case{0.5f, 12, 16, false}}) {
        Poly p;
        p.View.SetZoom(c.zoom);
        p.answer = false;
        // The vertices and the moving vertex are set directly rather than through mouse moves, and
        // PolygonRelease then runs the release decision with the fixture's hook.
        SetUpPolygon(p.Polygon, {{100, 100}, {300, 300}}, {100 + c.dx, 100 + c.dy});
        PolygonRelease(p, p.mouse.AskClosePolygon);
        EXPECT_EQ(p.questions, c.asks ? 1 : 0) << c.zoom << " " << c.dx << "," << c.dy;
    }
}

TEST(PolygonTool, DoubleClickClosesAndTwoVerticesCommitNothing) {
    Poly p;
    p.triangle();
    // A double click closes without the question; (150,250) becomes the fourth corner and
    // (190,200) inside the outline reads 254.
    p.doubleClick(150, 250);
    EXPECT_EQ(p.Polygon.Count(), 0);
    EXPECT_EQ(p.alpha(190, 200), 254);

    Poly q;
    q.click(100, 100);
    // Two vertices enclose no area, so the close commits nothing, and both a point off the line
    // and one on it stay 0, with the mask cleared.
    q.doubleClick(400, 300);
    EXPECT_EQ(q.Polygon.Count(), 0);
    EXPECT_EQ(q.alpha(150, 150), 0);
    EXPECT_EQ(q.alpha(399, 299), 0);
    EXPECT_TRUE(q.maskEmpty());
}

// Each click jumps the pointer there with a single move, as a quick hand or xdotool does.
TEST(PolygonTool, DoubleClickedPointIsTheLastCorner) {
    struct Step {
        bool doubled;
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> corners; // empty: nothing committed
    };
    const std::vector<std::pair<int, int>> quad{{100, 100}, {500, 100}, {500, 500}, {100, 500}};
    const std::vector<Case> cases{
        {"three clicks, double click on a fourth point",
         {{false, 100, 100}, {false, 500, 100}, {false, 500, 500}, {true, 100, 500}},
         quad},
        {"four clicks, double click on the fourth",
         {{false, 100, 100},
          {false, 500, 100},
          {false, 500, 500},
          {false, 100, 500},
          {true, 100, 500}},
         quad},
        {"four clicks, double click a pixel off the fourth",
         {{false, 100, 100},
          {false, 500, 100},
          {false, 500, 500},
          {false, 100, 500},
          {true, 102, 499}},
         quad},
        {"three clicks, double click on the third",
         {{false, 100, 100}, {false, 500, 100}, {false, 500, 500}, {true, 500, 500}},
         {{100, 100}, {500, 100}, {500, 500}}},
        {"one click, double click elsewhere",
         {{false, 100, 100}, {true, 500, 500}},
         {{100, 100}, {500, 500}}},
        {"a double click alone", {{true, 100, 100}}, {}},
    };
    for (const Case& c : cases) {
        Poly p;
        for (const Step& step : c.steps) {
            // Unlike `click`, a single move precedes each press, so the trailing vertex may not
            // yet have reached the point.
            p.mouse.Panel1MouseMove(step.x, step.y);
            p.mouse.Panel1MouseDown(false);
            p.mouse.Panel1MouseUp();
            if (!step.doubled) continue;
            p.mouse.Panel1MouseDown(false);
            p.mouse.Panel1DblClick();
            p.mouse.Panel1MouseUp();
        }
        // The same corners clicked slowly and closed through the question.
        Poly expected;
        for (auto [x, y] : c.corners)
            expected.click(x, y);
        // A last click 2 pixels from the first corner (squared distance 4) closes through the
        // question, which the fixture answers "Yes".
        if (!c.corners.empty()) expected.click(c.corners[0].first + 2, c.corners[0].second);
        EXPECT_EQ(p.questions, 0) << c.name;
        // A lone double click leaves one vertex and commits nothing; every other case closes the
        // outline and empties the list.
        EXPECT_EQ(p.Polygon.Count(), c.corners.empty() ? 1 : 0) << c.name;
        int differing = 0;
        // Every word of the 1000x1000 selection is compared, so any pixel where the two commits
        // differ is counted.
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                differing +=
                    p.Layers.Selection()->Word(x, y) != expected.Layers.Selection()->Word(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
    Poly square;
    for (auto [x, y] : quad)
        square.click(x, y);
    // This check makes sure the expected side really fills the fourth corner's area, so the quad
    // cases cannot pass by both sides committing the same triangle.
    square.click(102, 100);
    EXPECT_EQ(square.alpha(150, 450), 254); // inside the square, outside either triangle
}

TEST(PolygonTool, RightClickAbandonsAndTheNextStartClearsTheMask) {
    Poly p;
    p.click(100, 100);
    p.click(300, 100);
    p.click(300, 300); // edges 1-2 and 2-3 are in the mask
    // `true` presses the right button, which abandons the outline: idle, no tool, mask kept.
    p.mouse.Panel1MouseDown(true);
    p.mouse.Panel1MouseUp();
    EXPECT_TRUE(p.Polygon.Idle());
    EXPECT_EQ(p.Tool.Mode(), PanelMode::NoTool);
    EXPECT_FALSE(p.maskEmpty()); // kept until the next polygon starts
    BeginPolygon(p, 0);
    EXPECT_TRUE(p.maskEmpty());
    p.click(500, 500);
    p.click(600, 500);
    p.doubleClick(600, 600);
    // (580,540) lies inside the new triangle; (250,200) sat near the abandoned edges and stays 0,
    // so the old mask left no trace in the commit.
    EXPECT_EQ(p.alpha(580, 540), 254);
    EXPECT_EQ(p.alpha(250, 200), 0);
}

TEST(PolygonTool, SubtractMidPolygonAndUndoOfAnAddition) {
    Poly p;
    p.Layers.Selection()->Fill(0x40404040u);
    p.click(100, 100);
    p.click(300, 100);
    // Switching to slot 1 with two vertices placed keeps them, and the double click below then
    // subtracts the closed triangle.
    BeginPolygon(p, 1); // slot 5 mid-polygon keeps the vertices
    EXPECT_EQ(p.Polygon.Count(), 2);
    p.doubleClick(200, 300);
    EXPECT_EQ(p.alpha(200, 150), 0);
    // Outside the triangle the 0x40 fill is untouched.
    EXPECT_EQ(p.alpha(200, 50), 0x40);

    Poly q;
    q.Layers.Selection()->Fill(0x10101010u);
    q.triangle();
    // Closes the triangle through the question, adding it onto the 0x10 fill.
    q.click(100, 100);
    std::vector<std::pair<int, int>> unsaturated;
    // Inside, 16 + 254 = 270 clamps to 255, so subtracting 254 later leaves 1, not 16; only pixels
    // the addition left below 255 must come back exactly. A 3-pixel grid keeps the list bounded.
    for (int y = 90; y < 310; y += 3)
        for (int x = 90; x < 310; x += 3)
            if (q.alpha(x, y) < 255) unsaturated.emplace_back(x, y);
    EXPECT_GT(unsaturated.size(), 1000u);
    EXPECT_EQ(q.alpha(200, 150), 255);
    BeginPolygon(q, 1);
    q.triangle();
    q.click(100, 100);
    for (auto [x, y] : unsaturated)
        ASSERT_EQ(q.Layers.Selection()->Word(x, y), 0x10101010u);
    EXPECT_EQ(q.Layers.Selection()->Word(200, 150), 0x01010101u); // 255 - 254

    BeginPolygon(q, 0);
    // Two additions saturate every byte: 16 + 254 already clamps to 255, and the second stays
    // there.
    for (int i = 0; i < 2; ++i) {
        q.triangle();
        q.click(100, 100);
    }
    EXPECT_EQ(q.Layers.Selection()->Word(200, 150), 0xFFFFFFFFu);
}

TEST(PolygonTool, MovingVertexIsClampedToThePhoto) {
    Poly p;
    p.click(100, 100);
    // The vertex trails by one move: after the second move it holds the first move's position
    // clamped, with X = 1000 and Y = 0.
    p.mouse.Panel1MouseMove(1500, -30);
    p.mouse.Panel1MouseMove(1500, 1200);
    EXPECT_EQ(p.Polygon.Points()[2].X, 1000);
    EXPECT_EQ(p.Polygon.Points()[2].Y, 0);
    // Now it takes (1500,1200), whose Y clamps to 1000, the photo height itself rather than 999.
    p.mouse.Panel1MouseMove(0, 0);
    EXPECT_EQ(p.Polygon.Points()[2].Y, 1000);
}

TEST(PolygonTool, FullListRefusesVerticesButStillCloses) {
    Poly p;
    // Every second click lands one pixel below the first vertex (for example (100,101) at squared
    // distance 1), so "No" is needed or the tool would close after two clicks.
    p.answer = false;
    for (int i = 0; i < 1005; ++i)
        p.click(100 + (i % 2) * 400, 100 + i / 2);
    // Of 1005 clicks only 999 vertices are kept; later clicks are refused.
    EXPECT_EQ(p.Polygon.Count(), 999);
    p.mouse.Panel1MouseDown(false);
    p.mouse.Panel1DblClick();
    p.mouse.Panel1MouseUp();
    EXPECT_EQ(p.Polygon.Count(), 0);
    EXPECT_GT(p.alpha(300, 300), 0);
}

TEST(PolygonTool, PaintAreaCommitConfinesTheSpray) {
    Poly p;
    p.Tool.SwitchGroup(ToolGroup::Lacquer);
    p.Polygon.SetCommitTarget(p.Layers.PaintArea(), false);
    p.triangle();
    p.doubleClick(150, 250);
    // Only a commit into the paint area confines the spray, unlike the selection commit in the
    // first test.
    EXPECT_TRUE(p.Layers.PaintConfined());
    EXPECT_EQ(p.Layers.PaintArea()->Word(200, 150), 0xFEFEFEFEu);
}

TEST(PolygonTool, TintCommitChangesAlphaOnly) {
    Poly p;
    p.Tool.SwitchGroup(ToolGroup::Tint);
    p.Polygon.SetCommitTarget(p.Layers.Tint(), true);
    p.Layers.Tint()->Fill(0x00336699u);
    p.triangle();
    p.doubleClick(150, 250);
    // With the alpha-only flag, the inside word keeps 0x336699 and only its top byte becomes 254;
    // outside, the whole word is unchanged.
    EXPECT_EQ(p.Layers.Tint()->Word(200, 150), 0xFE336699u);
    EXPECT_EQ(p.Layers.Tint()->Word(200, 50), 0x00336699u);
}

TEST(PaintRouting, PressAndDragDabAtThePreviousPointerPosition) {
    Poly p;
    p.Brush.Shape(64, 64);
    p.Tool.SetMode(PanelMode::Spray);
    p.Colours.SetPaint(TColourState{.Rgb = 0x808080});
    p.mouse.Panel1MouseMove(200, 200);
    // The press dabs at once, so (200,200) gains alpha while (600,200) is still bare.
    p.mouse.Panel1MouseDown(false); // at (200, 200): the last move's position
    EXPECT_GT(p.Layers.Lacquer()->PixelAt(200, 200)[3], 0);
    EXPECT_EQ(p.Layers.Lacquer()->PixelAt(600, 200)[3], 0);
    p.mouse.Panel1MouseMove(600, 200); // dab at the old pointer (200, 200) again
    EXPECT_EQ(p.Layers.Lacquer()->PixelAt(600, 200)[3], 0);
    // This dab lands at the previous pointer (600,200), which finally gains alpha.
    p.mouse.Panel1MouseMove(610, 200);
    EXPECT_GT(p.Layers.Lacquer()->PixelAt(600, 200)[3], 0);
    p.mouse.Panel1MouseUp();
    // After the release, moves no longer dab, so (900,900) stays 0.
    p.mouse.Panel1MouseMove(900, 900); // button up: no dab
    p.mouse.Panel1MouseMove(901, 900);
    EXPECT_EQ(p.Layers.Lacquer()->PixelAt(900, 900)[3], 0);

    // Switching to erase and pressing on (200,200) takes alpha away at the spot two sprays had
    // already filled.
    p.Tool.SetMode(PanelMode::Erase);
    p.mouse.Panel1MouseMove(200, 200);
    p.mouse.Panel1MouseDown(false);
    p.mouse.Panel1MouseUp();
    EXPECT_EQ(p.Layers.Lacquer()->PixelAt(200, 200)[3], 255 - 253); // two sprays saturated it
}

// Corners taken back while drawing (one by one, the first one too) leave the mask and the
// commit as if they had never been placed.
TEST(PolygonTool, RemovedCornersLeaveNoTrace) {
    std::unique_ptr<Poly> fresh = std::make_unique<Poly>();
    fresh->click(100, 100);
    fresh->click(300, 120);
    // The mask with just the first two corners is what taking corners back must restore exactly.
    const std::vector<uint8_t> twoCorners = fresh->WorkMask;
    fresh->click(250, 300);
    fresh->doubleClick(90, 280);
    // Copies the whole PixelBytes span of the selection, so the comparison below covers every
    // byte, not only the triangle.
    const std::vector<uint8_t> committed(fresh->Layers.Selection()->Pixels(),
                                         fresh->Layers.Selection()->Pixels() +
                                             TBuffor_Rysowania::PixelBytes);

    std::unique_ptr<Poly> p = std::make_unique<Poly>();
    p->click(100, 100);
    p->click(300, 120);
    p->click(700, 900); // two wrong corners
    p->click(20, 600);
    // Each call takes back the newest corner, (20,600) first, then (700,900).
    EXPECT_TRUE(RemoveLastCorner(*p));
    EXPECT_TRUE(RemoveLastCorner(*p));
    EXPECT_EQ(p->Polygon.Count(), 2);
    EXPECT_TRUE(p->WorkMask == twoCorners);
    p->click(250, 300);
    p->doubleClick(90, 280);
    // Drawing on from the restored state gives the same commit as the reference that never placed
    // the wrong corners.
    EXPECT_EQ(0, std::memcmp(p->Layers.Selection()->Pixels(), committed.data(), committed.size()));

    // Down to none: nothing is left to take back; the tool waits for a new first corner.
    p->click(10, 10);
    p->click(50, 10);
    EXPECT_TRUE(RemoveLastCorner(*p));
    EXPECT_TRUE(RemoveLastCorner(*p));
    // With no corners left, taking back returns false, the mask is empty and the tool still waits
    // for a first corner instead of going idle.
    EXPECT_FALSE(RemoveLastCorner(*p));
    EXPECT_TRUE(p->maskEmpty());
    EXPECT_FALSE(p->Polygon.Idle());
}

// A closed outline's corner moved (in each kind of commit) gives the layer a fresh commit of
// the moved outline would give: moved inwards, and outwards over tiles the first commit did
// not reach.
TEST(PolygonTool, RecommittedOutlineEqualsAFreshOne) {
    struct Case {
        const char* name;
        bool alphaOnly, subtract;
    };
    struct Move {
        TPolyPoint from, via, to;
    };
    // The first move pulls the third corner inwards; the second pushes it outwards to (900,950),
    // over area the first commit never reached.
    for (const Move m :
         {Move{{600, 700}, {450, 560}, {330, 420}}, Move{{330, 420}, {600, 800}, {900, 950}}})
        for (const Case c : {Case{"add", false, false}, Case{"alpha only", true, false},
                             Case{"subtract", false, true}}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(m.to.X);
            auto draw = [&c](Poly& p, TPolyPoint third) {
                // The subtract case starts from a full white layer so removal shows; the other
                // cases start from one mixed colour.
                p.Layers.Selection()->Fill(c.subtract ? 0xFFFFFFFFu : 0x20104080u);
                p.Polygon.SetCommitTarget(p.Layers.Selection(), c.alphaOnly);
                // Reset and a new BeginPolygon let the same lambda start both fixtures from the
                // same state with the case's slot.
                p.Polygon.Reset();
                BeginPolygon(p, c.subtract ? 1 : 0);
                p.click(100, 100);
                p.click(400, 120);
                p.click(third.X, third.Y);
                // Three clicked corners plus the double-clicked one give the four corners asserted
                // below, with the third click at index 2.
                p.doubleClick(90, 380);
            };
            std::unique_ptr<Poly> fresh = std::make_unique<Poly>();
            draw(*fresh, m.to);
            std::unique_ptr<Poly> moved = std::make_unique<Poly>();
            draw(*moved, m.from);
            ASSERT_EQ(moved->Polygon.Closed().Corners.size(), 4u);
            // Pressed on the corner, dragged, released.
            moved->mouse.Panel1MouseMove(m.from.X, m.from.Y);
            ASSERT_EQ(ClosedCornerAt(*moved, m.from.X, m.from.Y), 2);
            moved->mouse.Panel1MouseDown(false);
            // The via step gives the drag an intermediate position; the corner must still end
            // exactly on `to`.
            moved->mouse.Panel1MouseMove(m.via.X, m.via.Y);
            moved->mouse.Panel1MouseMove(m.to.X, m.to.Y);
            moved->mouse.Panel1MouseUp();
            EXPECT_EQ(moved->Polygon.Closed().Corners[2], m.to);
            // The moved layer must equal a fresh commit of the moved outline in every byte, and
            // the work mask must be cleared afterwards.
            EXPECT_EQ(0, std::memcmp(moved->Layers.Selection()->Pixels(),
                                     fresh->Layers.Selection()->Pixels(),
                                     TBuffor_Rysowania::PixelBytes));
            EXPECT_TRUE(moved->maskEmpty());
        }
}

} // namespace
