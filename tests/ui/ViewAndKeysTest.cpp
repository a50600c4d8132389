// The view gestures (wheel, pinch, middle and Space drags, Fit and 1:1), the editor's keys
// and the closed outline's corners inside the running editor.
#include "photo/gui/PictureOutput.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLPanel.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "support/RunningEditor.h"
#include "ui/gui/PanelInput.h"
#include "ui/gui/ToolDispatch.h"
#include "view/ViewTransform.h"
#include "view/ViewZoom.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Fixture over the running editor: its helpers convert between photo and panel points, send wheel,
// mouse and key events synchronously, and keep the opened photo in a temporary folder.
class ViewAndKeys : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        // The close-outline question always answers yes, so the outline tests never stop on it.
        program.Input->Mouse.AskClosePolygon = [] { return true; };
        // Key clicks and pointer events need an active window; SetUp fails if activation does not
        // arrive.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    EditorState& state() { return program.State; }
    TGLPanel* panel() { return editor->Panel1Window; }

    // Writes a uniformly filled RGB image as photo.png, opens it, then calls Timer1Timer by hand
    // so the editor's periodic work runs once after the open without waiting on a real timer.
    void openPhoto(int w, int h) {
        QImage photo(w, h, QImage::Format_RGB888);
        photo.fill(QColor(100, 110, 120));
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(path));
        ASSERT_EQ(OpenPhotoFile(state(), path.toStdString()), PictureError::None);
        editor->Timer1Timer();
    }
    // The photo point (unrounded) shown at panel point p.
    QPointF photoUnder(QPointF p) {
        // Inverts the panel mapping: photo = (panel − origin) / zoom. With origin (−100, 20), zoom
        // 2 and p = (300, 220), the result is (200, 100).
        const PanelPoint o = PanelOrigin(state());
        return {(p.x() - o.X) / state().View.Zoom(), (p.y() - o.Y) / state().View.Zoom()};
    }
    // Truncates the panel position toward zero; exact rounds up instead. A mapped X of 123.4 gives
    // 123 here and 124 there.
    QPoint at(int x, int y) {
        const PanelPoint p = PhotoToPanel(state(), float(x), float(y));
        return QPoint(int(p.X), int(p.Y));
    }
    void wheel(QPointF at, QPoint angle, Qt::KeyboardModifiers keys = {}) {
        // Angle delta only, with no pixel delta, buttons or scroll phase; 120 units make one
        // notch.
        QWheelEvent event(at, panel()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(panel(), &event);
    }
    // `held` is the button state after the event, so presses pass the button and releases pass
    // NoButton; no keyboard modifiers are set.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
        QMouseEvent event(type, p, panel()->mapToGlobal(p), button, held, {});
        QGuiApplication::sendEvent(panel(), &event);
    }
    // A drag from `from` to `to` with `button`, in a few moves.
    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        // The first move, with nothing held, puts the pointer at the start before the press. The
        // four moves then go in quarter steps: from (400, 300) to (300, 250), the second lands at
        // (350, 275).
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
        mouse(QEvent::MouseButtonPress, button, button, from);
        for (int k = 1; k <= 4; ++k)
            mouse(QEvent::MouseMove, Qt::NoButton, button, from + (to - from) * k / 4);
        mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
    }
    // The panel point whose photo pixel is exactly (x, y).
    QPoint exact(int x, int y) {
        const PanelPoint p = PhotoToPanel(state(), float(x), float(y));
        // Rounding up rather than truncating gives the first panel pixel that maps back onto photo
        // pixel (x, y), so corners land on exactly the coordinates the tests compare.
        return QPoint(int(std::ceil(p.X)), int(std::ceil(p.Y)));
    }
    // A press places its corner where the last move left the pointer.
    void clickPhoto(int x, int y) {
        QTest::mouseMove(panel(), exact(x, y));
        QTest::mouseClick(panel(), Qt::LeftButton, {}, exact(x, y));
    }
    void doubleClickPhoto(int x, int y) {
        QTest::mouseMove(panel(), exact(x, y));
        QTest::mouseDClick(panel(), Qt::LeftButton, {}, exact(x, y));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        // Every key is clicked on Edit1, not on the panel. The tests rely on the editor acting on
        // them from there, including Esc during a panel drag.
        QTest::keyClick(editor->Edit1, k, mods);
    }
    std::vector<uint8_t> pixels(const TBuffor_Rysowania* layer) {
        // Copies PixelBytes bytes from the layer so snapshots can be compared with == later; every
        // layer is read with that one size.
        return {layer->Pixels(), layer->Pixels() + TBuffor_Rysowania::PixelBytes};
    }

    // Removed with the fixture. Each openPhoto overwrites the same photo.png in it.
    QTemporaryDir dir;
};

TEST_F(ViewAndKeys, WheelZoomsAboutThePointer) {
    openPhoto(2000, 1500);
    struct Case {
        QPointF at;
        int notches;
    };
    // Applied in turn: each starts from the view the one before left.
    const Case cases[] = {{{423, 300}, 1}, {{200, 150}, 3},  {{700, 500}, 2},    {{300, 420}, -2},
                          {{600, 100}, 4}, {{100, 550}, -1}, {{420.5, 300.5}, 2}};
    // Each case records the photo point under the pointer and the zoom SteppedZoom predicts, then
    // checks that the wheel reaches that zoom and that the same photo point stays under the
    // pointer.
    for (const Case& c : cases) {
        const QPointF before = photoUnder(c.at);
        const float expected = SteppedZoom(state().View.Zoom(), state().View.MinZoom(), c.notches);
        wheel(c.at, QPoint(0, 120 * c.notches));
        EXPECT_FLOAT_EQ(state().View.Zoom(), expected) << c.at.x() << "," << c.at.y();
        const QPointF after = photoUnder(c.at);
        // Panning moves whole panel pixels, so half a panel pixel, converted to photo units, is
        // allowed. At zoom 2 the slack is 0.25 + 0.001; at zoom 0.5 it is 1.001.
        const double slack = 0.5 / state().View.Zoom() + 1e-3; // whole-pixel pans
        EXPECT_NEAR(after.x(), before.x(), slack) << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(after.y(), before.y(), slack) << c.at.x() << "," << c.at.y();
    }
    // Half notches of a fine wheel add up to one step.
    const float zoom = state().View.Zoom();
    wheel({400, 300}, QPoint(0, 60));
    // The first 60 units are less than a notch, so the zoom must not change yet.
    EXPECT_FLOAT_EQ(state().View.Zoom(), zoom);
    wheel({400, 300}, QPoint(0, 60));
    EXPECT_FLOAT_EQ(state().View.Zoom(), SteppedZoom(zoom, state().View.MinZoom(), 1));
}

TEST_F(ViewAndKeys, PinchZoomsAboutItsCentre) {
    openPhoto(2000, 1500);
    const QPointF at(300, 200);
    const QPointF before = photoUnder(at);
    const float zoom = state().View.Zoom();
    // A native zoom gesture of value 0.5 is expected to multiply the zoom by 1 + 0.5 about the
    // gesture's position, with the wheel test's slack.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              at, at, panel()->mapToGlobal(at), 0.5, QPointF());
    QGuiApplication::sendEvent(panel(), &pinch);
    EXPECT_FLOAT_EQ(state().View.Zoom(), zoom * 1.5f);
    EXPECT_NEAR(photoUnder(at).x(), before.x(), 0.5 / state().View.Zoom() + 1e-3);
    EXPECT_NEAR(photoUnder(at).y(), before.y(), 0.5 / state().View.Zoom() + 1e-3);
}

TEST_F(ViewAndKeys, ShiftWheelAndTheHorizontalWheelPan) {
    wheel({400, 300}, QPoint(0, 120)); // no photo: nothing to zoom, nothing happens
    // With no photo, the view stays equal to a default-constructed ViewState.
    EXPECT_EQ(state().View, ViewState());
    openPhoto(2000, 1500);
    // Ten notches in make the photo larger than the panel, so both scrolls have room to move.
    wheel({400, 300}, QPoint(0, 120 * 10));
    state().View.SetScrollX(300);
    state().View.SetScrollY(300);
    const float zoom = state().View.Zoom();
    // A negative vertical angle with Shift pans down by one WheelPanPixels and leaves ScrollX
    // alone.
    wheel({400, 300}, QPoint(0, -120), Qt::ShiftModifier); // down the photo
    EXPECT_EQ(state().View.ScrollY(), 300 + WheelPanPixels);
    EXPECT_EQ(state().View.ScrollX(), 300);
    // A horizontal angle of −240 is two notches and pans right by 2 × WheelPanPixels. Neither pan
    // changes the zoom.
    wheel({400, 300}, QPoint(-240, 0)); // right
    EXPECT_EQ(state().View.ScrollX(), 300 + 2 * WheelPanPixels);
    EXPECT_EQ(state().View.ScrollY(), 300 + WheelPanPixels);
    EXPECT_FLOAT_EQ(state().View.Zoom(), zoom);
}

TEST_F(ViewAndKeys, MiddleAndSpaceDragsPanInSprayModeWithoutPaint) {
    openPhoto(2000, 1500);
    clickGroup("ML");
    ClickButton(editor->ToolSlot(4)); // the spray gun
    ASSERT_EQ(state().Tool.Mode(), PanelMode::Spray);
    // Zoomed in so that both scrolls have room to move.
    wheel({423, 300}, QPoint(0, 120 * 8));
    state().View.SetScrollX(400);
    state().View.SetScrollY(300);
    const std::vector<uint8_t> lacquer = pixels(state().Layers.Lacquer());
    const size_t steps = state().History.StepCount();

    // The pointer moves by (−100, −50) and the scroll by (+100, +50), from (400, 300) to (500,
    // 350), so the photo follows the pointer.
    drag(Qt::MiddleButton, {400, 300}, {300, 250});
    EXPECT_EQ(state().View.ScrollX(), 500);
    EXPECT_EQ(state().View.ScrollY(), 350);

    QTest::keyPress(editor->Edit1, Qt::Key_Space);
    // With Space held, the left drag pans back the other way, to (400, 300). The lacquer and the
    // history must stay as they were, so Space stops the spray gun from acting.
    drag(Qt::LeftButton, {300, 250}, {400, 300});
    QTest::keyRelease(editor->Edit1, Qt::Key_Space);
    EXPECT_EQ(state().View.ScrollX(), 400);
    EXPECT_EQ(state().View.ScrollY(), 300);
    EXPECT_TRUE(pixels(state().Layers.Lacquer()) == lacquer);
    EXPECT_EQ(state().History.StepCount(), steps);

    // Without Space the same drag sprays again, and the view stays.
    drag(Qt::LeftButton, {300, 250}, {400, 300});
    EXPECT_EQ(state().View.ScrollX(), 400);
    EXPECT_FALSE(pixels(state().Layers.Lacquer()) == lacquer);
}

// Esc in the middle of a stroke takes back what it sprayed; the release that follows does
// nothing, and the history keeps no step for it.
TEST_F(ViewAndKeys, EscTakesBackTheDragUnderWay) {
    openPhoto(800, 600);
    clickGroup("ML");
    ClickButton(editor->ToolSlot(4));
    const std::vector<uint8_t> lacquer = pixels(state().Layers.Lacquer());
    const size_t steps = state().History.StepCount();
    // The move before the press sets the spray position. The move to (400, 250) with the button
    // held paints.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {200, 200});
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {200, 200});
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {400, 250});
    // Makes sure paint landed, so the equality at the end shows a takeback and not a stroke that
    // never painted.
    ASSERT_FALSE(pixels(state().Layers.Lacquer()) == lacquer);
    // Esc arrives while the left button is still held.
    key(Qt::Key_Escape);
    // A move and a release after Esc must neither paint again nor record a step.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {500, 300});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {500, 300});
    EXPECT_TRUE(pixels(state().Layers.Lacquer()) == lacquer);
    EXPECT_EQ(state().History.StepCount(), steps);
    // Nothing to redo either, so Esc removed the paint outright rather than as an undo.
    EXPECT_FALSE(state().History.CanRedo());
}

TEST_F(ViewAndKeys, FitAndOneToOneButtons) {
    openPhoto(2000, 1500);
    // Three notches about (100, 100) zoom in away from the centre.
    wheel({100, 100}, QPoint(0, 120 * 3));
    const QPointF centre(DefaultPanelWidth / 2.0, DefaultPanelHeight / 2.0);
    const QPointF shown = photoUnder(centre);
    // The 1:1 button must keep the photo point under the panel centre, within half a pixel plus
    // rounding.
    ClickButton(editor->ButtonImage30);
    EXPECT_FLOAT_EQ(state().View.Zoom(), 1.0f);
    EXPECT_NEAR(photoUnder(centre).x(), shown.x(), 0.51);
    EXPECT_NEAR(photoUnder(centre).y(), shown.y(), 0.51);
    ASSERT_NE(editor->FitButton, nullptr);
    EXPECT_FALSE(editor->FitButton->toolTip().isEmpty());
    // Fit must give MinZoom and leave no scroll range in either direction.
    ClickButton(editor->FitButton);
    EXPECT_FLOAT_EQ(state().View.Zoom(), state().View.MinZoom());
    EXPECT_EQ(state().View.ScrollMaxX(), 0);
    EXPECT_EQ(state().View.ScrollMaxY(), 0);
}

TEST_F(ViewAndKeys, KeyTable) {
    openPhoto(2000, 1500);
    int opened = 0, saved = 0, printed = 0, help = 0;
    // The open, save and print choosers become counters that decline, so no dialog opens and each
    // shortcut is seen once.
    program.Dispatch->ChoosePhotoFile = [&opened] {
        ++opened;
        return QString();
    };
    program.Dispatch->Output->ChooseSaveFile = [&saved] {
        ++saved;
        return PictureOutput::SaveChoice{};
    };
    program.Dispatch->Output->ChoosePrinter = [&printed](QPrinter&) {
        ++printed;
        return false;
    };
    // Cuts every connection from the help button's click to the editor and counts clicks instead,
    // so F1 is counted without opening help.
    QObject::disconnect(editor->ButtonImage31, &TButtonImage::OnClick, editor, nullptr);
    QObject::connect(editor->ButtonImage31, &TButtonImage::OnClick, [&help] { ++help; });

    // An outline of three corners in the selection group, for the outline keys.
    auto outline = [this] {
        clickGroup("ZL");
        ClickButton(editor->ToolSlot(3));
        clickPhoto(500, 500);
        clickPhoto(1500, 500);
        clickPhoto(1500, 1200);
        ASSERT_EQ(state().Polygon.Count(), 3);
    };
    // A sticker-like element under the pointer, for Delete and the arrows.
    auto element = [this] {
        // Fits the view so that photo points (10, 10) and (1000, 750) are both on the panel. Then
        // it appends an active, opaque element covering (900, 700) to (1100, 800).
        state().View.Fit();
        clickGroup("MN");
        TPlacedElement& e = state().Elements.Append();
        e.Active = 1;
        e.Alpha = 255;
        e.Layer = state().Tool.ElementLayer();
        e.Corners = {{{900, 700}, {1100, 700}, {1100, 800}, {900, 800}}};
        // The first move puts the pointer elsewhere, so the move onto the element's centre is a
        // change of position the panel sees. That hover selects the element.
        QTest::mouseMove(panel(), at(10, 10));
        QTest::mouseMove(panel(), at(1000, 750));
        ASSERT_TRUE(state().Elements.HasSelection());
    };
    auto corners = [this] { return state().Elements[0].Corners; };
    auto zoomIsFit = [this] { return state().View.Zoom() == state().View.MinZoom(); };

    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    // Shared with the rows by reference: prepare stores the zoom or the element's corners, and
    // check compares against them.
    float zoom = 0;
    ElementCorners before{};
    // Rows run in order against one editor, so each starts from the state the last one left. The
    // brush rows take the size from 64, up 8 to 72, then down 9 to 63.
    const Row rows[] = {
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, {}, [&] { EXPECT_EQ(opened, 1); }},
        {"Ctrl+E", Qt::Key_E, Qt::ControlModifier, {}, [&] { EXPECT_EQ(saved, 1); }},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, {}, [&] { EXPECT_EQ(printed, 1); }},
        {"F1", Qt::Key_F1, {}, {}, [&] { EXPECT_EQ(help, 1); }},
        {"plus",
         Qt::Key_Plus,
         {},
         [&] { zoom = state().View.Zoom(); },
         [&] { EXPECT_NEAR(state().View.Zoom(), zoom + ZoomKeyStep, 1e-5); }},
        {"Ctrl+plus", Qt::Key_Plus, Qt::ControlModifier, [&] { zoom = state().View.Zoom(); },
         [&] { EXPECT_NEAR(state().View.Zoom(), zoom + ZoomKeyStep, 1e-5); }},
        {"minus",
         Qt::Key_Minus,
         {},
         [&] { zoom = state().View.Zoom(); },
         [&] { EXPECT_NEAR(state().View.Zoom(), zoom - ZoomKeyStep, 1e-5); }},
        {"Ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, [&] { zoom = state().View.Zoom(); },
         [&] { EXPECT_NEAR(state().View.Zoom(), zoom - ZoomKeyStep, 1e-5); }},
        {"Ctrl+1",
         Qt::Key_1,
         Qt::ControlModifier,
         {},
         [&] { EXPECT_FLOAT_EQ(state().View.Zoom(), 1.0f); }},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, {}, [&] { EXPECT_TRUE(zoomIsFit()); }},
        {"Backspace",
         Qt::Key_Backspace,
         {},
         outline,
         [&] { EXPECT_EQ(state().Polygon.Count(), 2); }},
        {"Ctrl+Z in an outline", Qt::Key_Z, Qt::ControlModifier, outline,
         [&] { EXPECT_EQ(state().Polygon.Count(), 2); }},
        {"Esc in an outline",
         Qt::Key_Escape,
         {},
         outline,
         [&] {
             // Esc drops all three corners, where Backspace and Ctrl+Z each remove only the last
             // one.
             EXPECT_EQ(state().Polygon.Count(), 0);
             EXPECT_FALSE(state().Polygon.Idle()); // ready for a new one
         }},
        {"Delete", Qt::Key_Delete, {}, element, [&] { EXPECT_EQ(state().Elements.Count(), 0); }},
        {"Right",
         Qt::Key_Right,
         {},
         [&] { element(), before = corners(); },
         [&] {
             // Right nudges one photo unit along X only: corner 0 gains 1 in X, and corner 2 keeps
             // its Y.
             EXPECT_FLOAT_EQ(corners()[0].X, before[0].X + 1);
             EXPECT_FLOAT_EQ(corners()[2].Y, before[2].Y);
         }},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, [&] { element(), before = corners(); },
         [&] {
             // Shift+Up moves ten units up, so Y falls by 10 while X stays.
             EXPECT_FLOAT_EQ(corners()[0].Y, before[0].Y - 10);
             EXPECT_FLOAT_EQ(corners()[2].X, before[2].X);
         }},
        {"]", Qt::Key_BracketRight, {}, {}, [&] { EXPECT_EQ(state().Brush.Size(), 64 + 8); }},
        {"[", Qt::Key_BracketLeft, {}, {}, [&] { EXPECT_EQ(state().Brush.Size(), 72 - 9); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the elements each row means Delete and the arrows see only the element their
        // own prepare adds.
        state().Elements.Clear();
        if (row.prepare) row.prepare();
        // Counted after prepare, so the steps the outline's corners make do not count against the
        // key.
        const size_t steps = state().History.StepCount();
        key(row.key, row.mods);
        row.check();
        // A nudge or a deletion is one undo step; nothing else here makes one.
        const bool edits =
            row.key == Qt::Key_Delete || row.key == Qt::Key_Right || row.key == Qt::Key_Up;
        EXPECT_EQ(state().History.StepCount(), steps + (edits ? 1 : 0));
    }

    // While a tool window has the editor disabled, no key acts.
    editor->setEnabled(false);
    // Fit first, so a working plus key would move the zoom away from fit and show up.
    state().View.Fit();
    key(Qt::Key_Plus);
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(zoomIsFit());
    EXPECT_EQ(opened, 1);
    // Re-enabled, since the fixture goes on using the editor.
    editor->setEnabled(true);
}

// The closed outline's corner dragged: the layer is what a fresh outline with the corner in
// its new place commits, in one undo step; Esc during the drag puts the corner back.
TEST_F(ViewAndKeys, ClosedOutlineCornerDrag) {
    openPhoto(400, 300);
    clickGroup("ZL");
    ClickButton(editor->ToolSlot(3));
    // Four corners; the double click on the fourth closes the outline and commits the selection
    // layer.
    clickPhoto(50, 50);
    clickPhoto(350, 50);
    clickPhoto(350, 250);
    doubleClickPhoto(50, 250);
    ASSERT_EQ(state().Polygon.Closed().Corners.size(), 4u);
    EXPECT_EQ(state().Polygon.Closed().Corners[2], (TPolyPoint{350, 250}));
    const std::vector<uint8_t> first = pixels(state().Layers.Selection());

    // Hovering a corner finds it; a drag that Esc cancels leaves everything as it was.
    QTest::mouseMove(panel(), exact(352, 248));
    EXPECT_EQ(ClosedCornerAt(state(), state().Pointer.X(), state().Pointer.Y()), 2);
    // Press on the corner, move it, then Esc while the button is still held; the release
    // afterwards must change nothing.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, exact(352, 248));
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, exact(300, 200));
    key(Qt::Key_Escape);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, exact(300, 200));
    ASSERT_EQ(state().Polygon.Closed().Corners.size(), 4u);
    EXPECT_EQ(state().Polygon.Closed().Corners[2], (TPolyPoint{350, 250}));
    EXPECT_TRUE(pixels(state().Layers.Selection()) == first);

    const size_t steps = state().History.StepCount();
    // A real drag moves corner 2 to (300, 200), changes the layer and adds exactly one step.
    drag(Qt::LeftButton, exact(350, 250), exact(300, 200));
    ASSERT_EQ(state().Polygon.Closed().Corners.size(), 4u);
    const TPolyPoint moved = state().Polygon.Closed().Corners[2];
    EXPECT_EQ(moved, (TPolyPoint{300, 200}));
    EXPECT_EQ(state().History.StepCount(), steps + 1);
    const std::vector<uint8_t> draggedLayer = pixels(state().Layers.Selection());
    EXPECT_FALSE(draggedLayer == first);
    // Ctrl+Z brings back the first layer; Ctrl+Shift+Z redoes the drag.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(pixels(state().Layers.Selection()) == first);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(pixels(state().Layers.Selection()) == draggedLayer);

    // The same outline drawn afresh with the corner where it was dragged to.
    ClickButton(editor->ToolSlot(4)); // the waste bin: the selection empties
    // After the bin empties the selection, the same four corners are drawn again, with the third
    // at the dragged place. The result must match the dragged layer byte for byte.
    ClickButton(editor->ToolSlot(3));
    clickPhoto(50, 50);
    clickPhoto(350, 50);
    clickPhoto(moved.X, moved.Y);
    doubleClickPhoto(50, 250);
    ASSERT_EQ(state().Polygon.Closed().Corners[2], moved);
    EXPECT_TRUE(pixels(state().Layers.Selection()) == draggedLayer);

    // The next outline's first corner makes the closed one final.
    clickPhoto(10, 10);
    // The new outline's first click leaves no closed outline.
    EXPECT_TRUE(state().Polygon.Closed().Corners.empty());
}

} // namespace
