#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "retouch/MouseRouting.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int W = 847, H = 601;

// A 2000x1200 photo at zoom 1 on the panel, scrolled to the corner; elements on the rim layer.
struct Editor : EditorState {
    Editor() {
        View.ShowPhoto(2000, 1200);
        View.ZoomOneToOne();
        Tool.SetElementLayer(0);
        Colours.SetDefaultElement(TColourState{.Rgb = 0xFFFFFF});
    }
    // An element w x h panel pixels large centred on panel point (x, y).
    TPlacedElement& add(float x, float y, float w, float h) {
        TPlacedElement& e = AddElement(*this, 7, 8, 0, 2 * w, 2 * h, 2 * w, 2 * h, W, H);
        MoveCorners(e.Corners, x - W / 2.0f, y - H / 2.0f, View.Zoom());
        return e;
    }
    void pointAt(int x, int y) { mouse.Panel1MouseMove(x, y); }
    void pick() {
        if (!Pointer.ButtonDown()) Elements.Deselect(); // as every frame does
        PickElement(*this, Tool.ElementLayer(), W, H);
    }
    // Frames between the events, like the timer running while the user drags.
    void drag(int x0, int y0, int x1, int y1, int steps = 1) {
        pointAt(x0, y0);
        pick();
        mouse.Panel1MouseDown(false);
        for (int i = 1; i <= steps; ++i) {
            pointAt(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            pick();
        }
        mouse.Panel1MouseUp();
        pick();
    }
    PanelMouse mouse{*this};
};

// A pointer exactly on the diagonal that splits a quad into its two triangles is inside
// neither, so the tests point beside the centres.

TEST(PlacedElements, AddElementFillsTheRecord) {
    Editor s;
    s.Tool.SetElementLayer(1);
    const TPlacedElement& e = AddElement(s, 3, 4, 5, 200, 100, 512, 512, W, H);
    EXPECT_EQ(s.Elements.Last(), 0);
    EXPECT_EQ(s.Elements.Count(), 1);
    EXPECT_EQ(e.Active, 1);
    EXPECT_EQ(e.Texture, 3u);
    EXPECT_EQ(e.AltTexture, 4u);
    EXPECT_EQ(e.PictureIndex, 5);
    EXPECT_EQ(e.GroupIndex, 1);
    EXPECT_EQ(e.Layer, 1);
    EXPECT_EQ(e.Alpha, 255);
    EXPECT_EQ(e.ColourState.Rgb, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(e.Corners[0].X, 373.5f);
    EXPECT_FLOAT_EQ(e.Corners[0].Y, 325.5f);
}

TEST(PlacedElements, CreationFollowsScrollAndZoom) {
    Editor s;
    s.View.SetZoom(2);
    s.View.SetScrollX(100);
    s.View.SetScrollY(40);
    const TPlacedElement& e = AddElement(s, 1, 1, 0, 200, 100, 200, 100, W, H);
    // Panel centre (423.5, 300.5) is photo point (261.75, 170.25); 50 x 25 photo pixels.
    const PanelPoint c = CornerCentre(e.Corners);
    EXPECT_FLOAT_EQ(c.X, 261.75f);
    EXPECT_FLOAT_EQ(c.Y, 170.25f);
    EXPECT_FLOAT_EQ(e.Corners[1].X - e.Corners[0].X, 50);
}

TEST(PlacedElements, NewRimFitsThePhotoWhereverTheView) {
    Editor s;
    s.View.SetZoom(2);
    s.View.SetScrollX(100);
    TPlacedElement& e = AddElement(s, 1, 1, 0, 448, 448, 512, 512, W, H);
    const PanelPoint centre = CornerCentre(e.Corners);
    const ElementCorners before = e.Corners;
    FitNewElement(s, e, W, H);
    // An eighth of the 1200-pixel side, on the same centre, the texture untouched.
    EXPECT_FLOAT_EQ(e.Corners[1].X - e.Corners[0].X, 150);
    EXPECT_FLOAT_EQ(e.Corners[0].Y - e.Corners[3].Y, 150);
    EXPECT_FLOAT_EQ(CornerCentre(e.Corners).X, centre.X);
    EXPECT_FLOAT_EQ(CornerCentre(e.Corners).Y, centre.Y);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(e.Corners[k].U, before[k].U);
}

TEST(PlacedElements, OverlapPicksTheFirstCreated) {
    Editor s;
    s.add(300, 300, 100, 100);
    s.add(340, 300, 100, 100);
    s.pointAt(330, 300);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), 0);
    s.pointAt(380, 300);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), 1);
    s.pointAt(600, 300);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), -1);
    // Only the active layer can be picked.
    s.Tool.SetElementLayer(1);
    s.pointAt(330, 300);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), -1);
}

TEST(PlacedElements, CornerModePicksHandlesWithinReachOnly) {
    Editor s;
    s.add(300, 300, 100, 100); // corner 0 on the panel at (250, 350)
    s.Tool.SetMode(PanelMode::ElementCorner);
    s.pointAt(258, 350); // squared distance 64
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), 0);
    EXPECT_EQ(s.Elements.SelectedCorner(), 1);
    s.pointAt(259, 350); // 81
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), -1);
    s.pointAt(300, 300); // inside, far from every corner: cannot be moved
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), -1);

    s.drag(350, 250, 380, 200); // corner 2, the upper right
    EXPECT_EQ(s.Elements.SelectedCorner(), 3);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[2].X, 380);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[2].Y, 200);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[0].X, 250);
}

TEST(PlacedElements, ModesOnTheSelectedElement) {
    Editor s;
    s.add(300, 300, 100, 100);

    s.Tool.SetMode(PanelMode::ElementMove); // move
    s.drag(301, 300, 351, 320, 5);
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).X, 350);
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).Y, 320);

    s.Tool.SetMode(
        PanelMode::ElementScale); // scale: right grows, 50 pixels by a factor of 1.41, height along
    s.drag(351, 320, 401, 320);
    EXPECT_NEAR(s.Elements[0].Corners[1].X - s.Elements[0].Corners[0].X, 141.42f, 0.01f);
    EXPECT_NEAR(s.Elements[0].Corners[0].Y - s.Elements[0].Corners[3].Y, 141.42f, 0.01f);

    s.Tool.SetMode(PanelMode::ElementOpacity); // opacity: down by 300 stops at 50, up stops at 255
    s.drag(351, 320, 351, 620, 3);
    EXPECT_EQ(s.Elements[0].Alpha, 50);
    s.drag(351, 320, 351, 0, 3);
    EXPECT_EQ(s.Elements[0].Alpha, 255);

    s.Tool.SetMode(PanelMode::ElementRotate); // rotate: half a turn about the centre
    const ElementCorners before = s.Elements[0].Corners;
    // The turn follows the pointer's previous position, so it needs one more move to show.
    s.pointAt(350, 280); // above the centre
    s.pick();
    s.mouse.Panel1MouseDown(false);
    s.pointAt(350, 360); // below it
    s.pointAt(350, 361);
    s.mouse.Panel1MouseUp();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(s.Elements[0].Corners[k].X, 700 - before[k].X, 0.01f) << k;
        EXPECT_NEAR(s.Elements[0].Corners[k].Y, 640 - before[k].Y, 0.01f) << k;
    }
}

TEST(PlacedElements, MoveModePicksAnElementOnTheWay) {
    Editor s;
    s.add(300, 300, 100, 100);
    s.Tool.SetMode(PanelMode::ElementMove);
    s.drag(100, 300, 320, 300, 11); // pressed on empty space, then dragged over the element
    // Picked on the way at x = 260, then moved with the pointer for the last 60 pixels.
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).X, 360);
}

TEST(PlacedElements, MoveNearTheEdgeScrollsTheViewAlong) {
    Editor s;
    s.add(800, 300, 100, 100);
    s.Tool.SetMode(PanelMode::ElementMove);
    const float x0 = CornerCentre(s.Elements[0].Corners).X;
    s.pointAt(840, 300);
    s.pick();
    s.mouse.Panel1MouseDown(false);
    s.pointAt(841, 300); // the previous position lay within 10 pixels of the right edge
    EXPECT_EQ(s.View.ScrollX(), 5);
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).X, x0 + 6);
    s.mouse.Panel1MouseUp();
}

TEST(PlacedElements, DeleteCompactsTheListInOrder) {
    Editor s;
    s.add(100, 100, 50, 50).Texture = 1;
    s.add(300, 100, 50, 50).Texture = 2;
    s.add(500, 100, 50, 50).Texture = 3;
    s.Tool.SetMode(PanelMode::ElementDelete);
    s.pointAt(301, 100);
    s.pick();
    s.mouse.Panel1MouseDown(false);
    EXPECT_FALSE(s.Pointer.ButtonDown());
    EXPECT_EQ(s.Elements.Selected(), -1);
    s.mouse.Panel1MouseDown(false); // a second press on the emptied place deletes nothing
    s.mouse.Panel1MouseUp();
    EXPECT_EQ(s.Elements.Last(), 1);
    EXPECT_EQ(s.Elements[0].Texture, 1u);
    EXPECT_EQ(s.Elements[1].Texture, 3u);

    Editor one;
    one.add(300, 300, 50, 50);
    one.Tool.SetMode(PanelMode::ElementDelete);
    one.drag(301, 300, 301, 300);
    EXPECT_EQ(one.Elements.Last(), -1);
    one.add(300, 300, 50, 50);
    EXPECT_EQ(one.Elements.Last(), 0);
    EXPECT_EQ(one.Elements.Count(), 1);
}

TEST(PlacedElements, MirrorOnPressAndRecolourAsksForTheChooser) {
    Editor s;
    TPlacedElement& e = s.add(300, 300, 100, 50);
    e.Corners[0].X -= 20; // a trapezoid shows the mirror
    s.Tool.SetMode(PanelMode::ElementMirror);
    s.drag(300, 300, 300, 300);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[0].X, 360); // centre 295: 2 * 295 - 230
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[1].X, 240);

    int opened = 0;
    s.mouse.OpenColourChooser = [&] { ++opened; };
    s.Tool.SetMode(PanelMode::ElementRecolour);
    s.pointAt(290, 300);
    s.pick();
    s.mouse.Panel1MouseDown(false);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TargetColour(s), &s.Elements[0].ColourState);
    EXPECT_FALSE(s.Pointer.ButtonDown());
    s.mouse.Panel1MouseUp();
}

TEST(PlacedElements, NoDragWithoutPhotoOrWithTheRightButton) {
    Editor s;
    s.add(300, 300, 100, 100);
    s.Tool.SetMode(PanelMode::ElementMove);
    s.pointAt(301, 300);
    s.pick();
    s.mouse.Panel1MouseDown(true); // the right button ends the tool
    s.Tool.SetMode(PanelMode::ElementMove);
    s.pointAt(350, 300);
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).X, 300);
    s.mouse.Panel1MouseUp();

    s.View.ClosePhoto();
    s.drag(301, 300, 351, 300);
    EXPECT_FLOAT_EQ(CornerCentre(s.Elements[0].Corners).X, 300);
}

TEST(PlacedElements, OffPanelElementIsNotPickedUntilPannedBack) {
    Editor s;
    s.add(300, 300, 100, 100);
    MoveCorners(s.Elements[0].Corners, 1000, 0, 1); // at photo x 1300, beyond the panel
    s.pointAt(301, 300);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), -1);
    s.View.SetScrollX(1000);
    s.pick();
    EXPECT_EQ(s.Elements.Selected(), 0);
}

// No frame runs between the events here: the mouse handling alone keeps the pick current.
TEST(PlacedElements, PressRightAfterAMoveActsOnTheElementUnderThePointerNow) {
    Editor s;
    s.add(300, 300, 100, 100); // corner 0 at (250, 350)
    s.add(600, 300, 100, 100); // corner 0 at (550, 350)
    s.Tool.SetMode(PanelMode::ElementCorner);
    s.pointAt(252, 350);
    EXPECT_EQ(s.Elements.Selected(), 0);
    s.pointAt(552, 350); // straight on to the other element's handle, then the press
    s.mouse.Panel1MouseDown(false);
    s.pointAt(562, 340);
    s.mouse.Panel1MouseUp();
    EXPECT_FLOAT_EQ(s.Elements[1].Corners[0].X, 560);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[0].X, 250);

    s.Tool.SetMode(PanelMode::ElementDelete); // delete: the press takes the element under the
                                              // pointer, not the last
    s.pointAt(301, 300);
    s.pointAt(611, 300);
    s.mouse.Panel1MouseDown(false);
    s.mouse.Panel1MouseUp();
    ASSERT_EQ(s.Elements.Last(), 0);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[0].X, 250);
}

TEST(PlacedElements, PickIsKeptOnlyWhileTheButtonIsDown) {
    Editor s;
    s.add(300, 300, 100, 100);
    s.Tool.SetMode(PanelMode::ElementMove);
    s.pointAt(301, 300);
    s.mouse.Panel1MouseDown(false);
    s.Pointer.MoveTo(700, s.Pointer.Y()); // the pointer left the element; the held selection stays
    RefreshElementPick(s, W, H);
    EXPECT_EQ(s.Elements.Selected(), 0);
    s.mouse.Panel1MouseUp();
    RefreshElementPick(s, W, H);
    EXPECT_EQ(s.Elements.Selected(), -1);
}

TEST(PlacedElements, PhotoMirrorAndCloseTakeTheElementsAlong) {
    Editor s;
    TPlacedElement& text = AddElement(s, 1, 1, -1, 100, 50, 512, 512, W, H);
    text.Layer = 3;
    const ElementCorners before = text.Corners;
    MirrorElementsWithPhoto(s);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[0].X, 2000 - before[1].X);
    EXPECT_FLOAT_EQ(s.Elements[0].Corners[3].X, 2000 - before[2].X);

    ClosePhoto(s);
    EXPECT_EQ(s.Elements.Last(), -1);
}

} // namespace
