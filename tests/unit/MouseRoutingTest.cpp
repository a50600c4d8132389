/*
 * Checks how PanelMouse turns pointer events into editor changes. Panel is an EditorState that
 * shows a 1000x500 photo at zoom 2 and owns a PanelMouse bound to itself. Each test picks a tool
 * mode, replays moves and presses through that mouse, then reads back the view's scroll and zoom,
 * the layer levels, the pointer or the tool state. A final table checks DragActionFor on numeric
 * modes, several of which map to no action.
 */
#include "retouch/MouseRouting.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include "support/PolygonSetup.h"
#include <gtest/gtest.h>

namespace {

struct Panel : EditorState {
    Panel() {
        View.ShowPhoto(1000, 500);
        View.SetZoom(2.0f);
    }
    // Moves to (x0, y0) with the button up, presses, drags to (x1, y1), releases.
    void drag(int x0, int y0, int x1, int y1) {
        mouse.Panel1MouseMove(x0, y0);
        mouse.Panel1MouseDown(false);
        mouse.Panel1MouseMove(x1, y1);
        mouse.Panel1MouseUp();
    }
    // Declared after the base, so the EditorState it refers to is already constructed when the
    // mouse is built.
    PanelMouse mouse{*this};
};

TEST(MouseRouting, PanFollowsThePointer) {
    Panel p;
    p.Tool.SetMode(PanelMode::Pan);
    // The pointer goes 100 left and 50 up, and the scroll rises by that same panel distance even
    // at zoom 2. The release leaves the button up.
    p.drag(400, 300, 300, 250);
    EXPECT_EQ(p.View.ScrollX(), 100);
    EXPECT_EQ(p.View.ScrollY(), 50);
    EXPECT_FALSE(p.Pointer.ButtonDown());
}

TEST(MouseRouting, ZoomDragAndLevels) {
    Panel p;
    p.Tool.SetMode(PanelMode::Zoom);
    p.drag(400, 300, 400, 350);
    EXPECT_NEAR(p.View.Zoom(), 2.2f, 1e-5f);

    p.Tool.SetMode(PanelMode::TintLevel);
    p.Layers.SetTintLevel(0.5f);
    p.drag(10, 100, 10, 60); // up by 40: +0.1
    EXPECT_NEAR(p.Layers.TintLevel(), 0.6f, 1e-6f);
    p.Tool.SetMode(PanelMode::PaintLevel);
    p.Layers.SetPaintLevel(0.5f);
    // Down 200 is five times the 40 above, so the level drops by 0.5, from 0.5 to 0.
    p.drag(10, 100, 10, 300);
    EXPECT_FLOAT_EQ(p.Layers.PaintLevel(), 0.0f);
}

TEST(MouseRouting, MovesWithoutTheButtonOrWithoutAPhotoOnlyTrackThePointer) {
    Panel p;
    p.Tool.SetMode(PanelMode::Pan);
    p.mouse.Panel1MouseMove(400, 300);
    p.mouse.Panel1MouseMove(100, 100);
    EXPECT_EQ(p.View.ScrollX(), 0);
    EXPECT_EQ(p.Pointer.X(), 100);

    p.View.ClosePhoto();
    p.drag(400, 300, 100, 100);
    EXPECT_EQ(p.View.ScrollX(), 0);
    EXPECT_EQ(p.Pointer.Y(), 100);
}

TEST(MouseRouting, RightButtonEndsAnyTool) {
    Panel p;
    int released = 0;
    p.mouse.ReleaseAllTools = [&] { ++released; };
    p.Tool.SetMode(PanelMode::Polygon);
    SetUpPolygon(p.Polygon, {{1, 1}, {90, 1}, {90, 90}, {1, 90}}, {5, 5});
    // A right press (true) ends the polygon tool, empties its points and calls ReleaseAllTools
    // once.
    p.mouse.Panel1MouseDown(true);
    EXPECT_EQ(p.Tool.Mode(), PanelMode::NoTool);
    EXPECT_TRUE(p.Polygon.Idle());
    EXPECT_EQ(p.Polygon.Count(), 0);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(p.Pointer.ButtonDown());
}

TEST(MouseRouting, DragActionTable) {
    const std::pair<int, DragAction> rows[] = {
        {0, DragAction::None},        {1, DragAction::ElementDrag},  {4, DragAction::None},
        {8, DragAction::Pan},         {9, DragAction::Zoom},         {10, DragAction::SprayDab},
        {11, DragAction::EraseDab},   {12, DragAction::None},        {21, DragAction::TintLevel},
        {22, DragAction::PaintLevel}, {30, DragAction::ElementDrag}, {31, DragAction::None},
    };
    for (const auto& [mode, action] : rows)
        EXPECT_EQ(DragActionFor(PanelMode(mode)), action) << mode;
}

} // namespace
