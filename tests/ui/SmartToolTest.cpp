// The smart tool in the running editor, on the white sample estate: one drag selects the
// car, a right stroke takes a wheel away, undo brings it back, Esc stops a computation.
#include "app/AppDir.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLPanel.h"
#include "retouch/gui/SmartToolInput.h"
#include "state/EditorState.h"
#include "support/RunningEditor.h"
#include "ui/gui/UndoRedo.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

namespace {

// Where the estate stands in its 1200x800 photo (photo pixels).
constexpr QPoint BodyMiddle(600, 452), FrontWheel(290, 567), AboveRoof(600, 150),
    BoxTopLeft(80, 280), BoxBottomRight(1120, 660);

class SmartTool : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        ASSERT_EQ(OpenPhotoFile(state(), AppDir() + "sample/white-estate.png"), PictureError::None);
        editor->Timer1Timer();
        clickGroup("ZL");
        ClickButton(editor->ToolSlot(6));
        ASSERT_EQ(state().Tool.Mode(), PanelMode::Smart);
        smart = editor->findChild<SmartToolInput*>();
        ASSERT_NE(smart, nullptr);
    }
    EditorState& state() { return program.State; }
    QPoint at(QPoint photo) {
        const PanelPoint p = PhotoToPanel(state(), float(photo.x()), float(photo.y()));
        return QPoint(int(p.X), int(p.Y));
    }
    // The soft edge's blur leaves 254 inside: "selected" is anything from 250.
    bool isSelected(QPoint photo) { return selected(photo) >= 250; }
    int selected(QPoint photo) {
        return state().Layers.Selection()->PixelAt(photo.x(), photo.y())[3];
    }
    // A press at `from`, moves on the way, the release at `to` (photo pixels).
    void drag(QPoint from, QPoint to, Qt::MouseButton button) {
        TGLPanel* panel = editor->Panel1Window;
        QTest::mouseMove(panel, at(from));
        QTest::mousePress(panel, button, {}, at(from));
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(panel, at(from + (to - from) * i / 8));
        QTest::mouseRelease(panel, button, {}, at(to));
    }
    bool settled() {
        QSignalSpy spy(smart, &SmartToolInput::Settled);
        return !smart->Busy() || spy.wait(20000);
    }
    SmartToolInput* smart = nullptr;
};

TEST_F(SmartTool, DragSelectsTheCarStrokeRemovesAWheelUndoRestores) {
    drag(BoxTopLeft, BoxBottomRight, Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(isSelected(BodyMiddle));
    EXPECT_TRUE(isSelected(FrontWheel));
    EXPECT_EQ(selected(AboveRoof), 0);
    EXPECT_EQ(selected({40, 40}), 0);

    drag(FrontWheel - QPoint(40, 0), FrontWheel + QPoint(40, 0), Qt::RightButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(selected(FrontWheel), 0);
    EXPECT_TRUE(isSelected(BodyMiddle));

    ASSERT_TRUE(editor->findChild<UndoRedo*>()->Undo());
    EXPECT_TRUE(isSelected(FrontWheel));
}

// The paint group's smart area stays inside the body selection: with the front wheel taken
// out of the body, the same rectangle paints the body but not that wheel.
TEST_F(SmartTool, PaintAreaIsFoundInsideTheBodySelection) {
    drag(BoxTopLeft, BoxBottomRight, Qt::LeftButton);
    ASSERT_TRUE(settled());
    drag(FrontWheel - QPoint(40, 0), FrontWheel + QPoint(40, 0), Qt::RightButton);
    ASSERT_TRUE(settled());
    ASSERT_EQ(selected(FrontWheel), 0);

    clickGroup("ML");
    ClickButton(editor->ToolSlot(11));
    ASSERT_EQ(state().Tool.Mode(), PanelMode::Smart);
    drag(BoxTopLeft, BoxBottomRight, Qt::LeftButton);
    ASSERT_TRUE(settled());
    const auto painted = [&](QPoint p) {
        return state().Layers.PaintArea()->PixelAt(p.x(), p.y())[3];
    };
    EXPECT_GE(painted(BodyMiddle), 250);
    EXPECT_EQ(painted(FrontWheel), 0);
    EXPECT_EQ(painted(AboveRoof), 0);
    EXPECT_TRUE(isSelected(BodyMiddle)); // the body selection itself is left alone

    ASSERT_TRUE(editor->findChild<UndoRedo*>()->Undo());
    EXPECT_EQ(painted(BodyMiddle), 0);
}

TEST_F(SmartTool, EscDuringTheComputationLeavesTheLayer) {
    drag(BoxTopLeft, BoxBottomRight, Qt::LeftButton);
    ASSERT_TRUE(smart->Busy());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(smart->Busy());
    QTest::qWait(1500); // a late result must not land
    EXPECT_EQ(selected(BodyMiddle), 0);
    EXPECT_FALSE(state().History.CanUndo());
}

TEST_F(SmartTool, TinyRectangleIsIgnored) {
    drag(BodyMiddle, BodyMiddle + QPoint(4, 4), Qt::LeftButton);
    EXPECT_FALSE(smart->Busy());
    EXPECT_EQ(selected(BodyMiddle), 0);
}

} // namespace
