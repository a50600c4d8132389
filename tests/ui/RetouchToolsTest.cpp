// The brush sliders, the polygon tool and the paint tools inside the running editor.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "app/LangText.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLPanel.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "state/EditorState.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "ui/gui/BrushSliders.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/PanelInput.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolFeedback.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

class RetouchTools : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        program.Input->Mouse.AskClosePolygon = [this] {
            ++questions;
            return true;
        };
    }
    EditorState& state() { return program.State; }

    static void click(TButtonImage* button) { ClickButton(button); }
    void enterGroup(const char* caption) { click(editor->GroupButton(*GroupByButton(caption))); }
    // A 400x300 grey photo: opens at zoom 1, centred on the panel.
    void openGreyPhoto() {
        QImage photo(400, 300, QImage::Format_RGB888);
        photo.fill(QColor(100, 100, 100));
        const QString path = dir.filePath(QStringLiteral("grey.png"));
        ASSERT_TRUE(photo.save(path));
        ASSERT_EQ(OpenPhotoFile(state(), path.toStdString()), PictureError::None);
        editor->Timer1Timer(); // the frame fixes the centring offsets
    }
    // Panel point of photo pixel (x, y).
    QPoint at(int x, int y) {
        const PanelPoint p = PhotoToPanel(state(), float(x), float(y));
        return QPoint(int(p.X), int(p.Y));
    }
    TGLPanel* panel() { return editor->Panel1Window; }
    // The vertex trails the pointer by one move event, as a hand-held mouse never notices.
    void clickPhoto(int x, int y) {
        QTest::mouseMove(panel(), at(x, y));
        QTest::mouseMove(panel(), at(x, y) + QPoint(1, 0));
        QTest::mouseClick(panel(), Qt::LeftButton, {}, at(x, y) + QPoint(1, 0));
    }
    void doubleClickPhoto(int x, int y) {
        QTest::mouseMove(panel(), at(x, y));
        QTest::mouseMove(panel(), at(x, y) + QPoint(1, 0));
        QTest::mouseDClick(panel(), Qt::LeftButton, {}, at(x, y) + QPoint(1, 0));
    }
    // A left-button drag on a slider label, as Qt delivers it to the pressed widget.
    static void dragOn(QLabel* label, int fromX, int toX) {
        const QPoint from(fromX, label->height() / 2), to(toX, label->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, from, label->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(label, &press);
        QMouseEvent move(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(label, &move);
    }

    QTemporaryDir dir;
    int questions = 0;
};

TEST_F(RetouchTools, StartBrushAndSlidersInThePaintGroup) {
    TBrush start;
    MakeBrush(start, 64, 64);
    EXPECT_EQ(state().Brush.Stamp().Data, start.Data);
    openGreyPhoto();
    enterGroup("ML");
    ASSERT_TRUE(editor->Image3->isVisible() && editor->Image5->isVisible());
    EXPECT_EQ(editor->Image5->x(), 72); // where size 64 lies on the track

    dragOn(editor->Image3, 53, 53); // knob Left 49: size 17
    EXPECT_EQ(editor->Image5->x(), 49);
    EXPECT_EQ(state().Brush.Size(), 17);
    dragOn(editor->Image5, 4, 50); // on the knob: 50 + 49 on the track
    EXPECT_EQ(editor->Image5->x(), 95);
    EXPECT_EQ(state().Brush.Size(), 144);
    dragOn(editor->Image5, 4, 80); // 80 + 95, clamped to 122
    EXPECT_EQ(editor->Image5->x(), 118);
    EXPECT_EQ(state().Brush.Size(), 256);
    dragOn(editor->Image4, 80, 80);
    EXPECT_EQ(editor->Image6->x(), 76);
    EXPECT_FLOAT_EQ(state().Brush.Softness(), 0.5f);
    TBrush expected;
    MakeBrush(expected, 256, 128);
    EXPECT_EQ(state().Brush.Stamp().Data, expected.Data);

    // A move without the button leaves everything as it is.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 10),
                      editor->Image3->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(editor->Image3, &hover);
    EXPECT_EQ(state().Brush.Size(), 256);

    enterGroup("ZL");
    EXPECT_FALSE(editor->Image3->isVisible());
}

TEST_F(RetouchTools, SelectionPolygonByClicksAndDoubleClick) {
    openGreyPhoto();
    enterGroup("ZL");
    click(editor->ToolSlot(3));
    ASSERT_EQ(state().Tool.Mode(), PanelMode::Polygon);
    clickPhoto(50, 50);
    clickPhoto(350, 50);
    clickPhoto(350, 250);
    EXPECT_EQ(state().Polygon.Count(), 3);
    doubleClickPhoto(50, 250);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(state().Polygon.Count(), 0);
    EXPECT_FALSE(state().Polygon.Idle());
    EXPECT_EQ(state().Layers.Selection()->PixelAt(200, 150)[3], 254);
    EXPECT_EQ(state().Layers.Selection()->PixelAt(20, 150)[3], 0);

    // A second polygon closed by clicking near its first vertex, answered Yes.
    click(editor->ToolSlot(5));
    clickPhoto(10, 10);
    clickPhoto(390, 10);
    clickPhoto(390, 100);
    clickPhoto(12, 12);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(state().Layers.Selection()->PixelAt(300, 60)[3], 0); // subtracted
    EXPECT_EQ(state().Layers.Selection()->PixelAt(200, 150)[3], 254);

    // Leaving the group turns the selection into the photo's alpha.
    enterGroup("ML");
    EXPECT_EQ(state().Layers.Photo()->PixelAt(200, 150)[3], 1);
    EXPECT_EQ(state().Layers.Photo()->PixelAt(20, 150)[3], 255);
}

// Corners clicked straight after a jump of the pointer, closed by Qt's own double click on
// the last one: the double-clicked point is the last corner, whether or not it was clicked.
TEST_F(RetouchTools, DoubleClickedPointIsTheLastCorner) {
    openGreyPhoto();
    enterGroup("ZL");
    for (int lastClickedFirst : {0, 1}) {
        click(editor->ToolSlot(2)); // a new selection each round
        ASSERT_EQ(state().Tool.Mode(), PanelMode::Polygon);
        std::vector<QPoint> corners{at(50, 50), at(350, 50), at(350, 250), at(50, 250)};
        if (!lastClickedFirst) corners.pop_back();
        for (QPoint p : corners) {
            QTest::mouseMove(panel(), p);
            QTest::mouseClick(panel(), Qt::LeftButton, {}, p);
        }
        QTest::mouseMove(panel(), at(50, 250));
        QTest::mouseDClick(panel(), Qt::LeftButton, {}, at(50, 250));
        EXPECT_EQ(state().Polygon.Count(), 0) << lastClickedFirst;
        // Inside the square but outside the triangle of its first three corners.
        EXPECT_EQ(state().Layers.Selection()->PixelAt(100, 200)[3], 254) << lastClickedFirst;
        EXPECT_EQ(state().Layers.Selection()->PixelAt(20, 150)[3], 0) << lastClickedFirst;
        click(editor->ToolSlot(2)); // raised again
    }
    EXPECT_EQ(questions, 0);
}

TEST_F(RetouchTools, GroupButtonAndTrashDropAnUnfinishedPolygon) {
    openGreyPhoto();
    enterGroup("ZL");
    click(editor->ToolSlot(3));
    clickPhoto(50, 50);
    clickPhoto(350, 50);
    clickPhoto(350, 250);
    enterGroup("ZL");
    EXPECT_TRUE(state().Polygon.Idle());
    EXPECT_EQ(state().Tool.Mode(), PanelMode::NoTool);

    click(editor->ToolSlot(3));
    clickPhoto(50, 50);
    clickPhoto(350, 250);
    click(editor->ToolSlot(4)); // the waste bin
    EXPECT_TRUE(state().Polygon.Idle());
    for (uint8_t v : state().WorkMask)
        ASSERT_EQ(v, 0);
}

TEST_F(RetouchTools, PaintAreaConfinesTheSpray) {
    openGreyPhoto();
    enterGroup("ML");
    state().Colours.SetPaint(TColourState{.Rgb = 0x0000FF}); // red
    click(editor->ToolSlot(3));
    clickPhoto(100, 100);
    clickPhoto(300, 100);
    clickPhoto(300, 200);
    doubleClickPhoto(100, 200);
    EXPECT_TRUE(state().Layers.PaintConfined());

    click(editor->ToolSlot(4)); // spray gun
    ASSERT_EQ(state().Tool.Mode(), PanelMode::Spray);
    QTest::mouseMove(panel(), at(100, 150));
    QTest::mousePress(panel(), Qt::LeftButton, {}, at(100, 150));
    QTest::mouseMove(panel(), at(300, 150));
    QTest::mouseRelease(panel(), Qt::LeftButton, {}, at(300, 150));
    const uint8_t* inside = state().Layers.Lacquer()->PixelAt(130, 150);
    EXPECT_GT(inside[3], 0);
    // Red over the grey 100 photo, whose typical tone is that grey: red as chosen.
    const uint32_t lacquer = LacquerTargets(0x0000FF, 100)[100];
    EXPECT_EQ(inside[0], lacquer & 0xFF);
    EXPECT_EQ(inside[1], (lacquer >> 8) & 0xFF);
    EXPECT_EQ(state().Layers.Lacquer()->PixelAt(70, 150)[3], 0); // outside the area

    const uint8_t sprayed = inside[3]; // a copy: `inside` points into the live layer
    click(editor->ToolSlot(9));        // eraser
    QTest::mouseMove(panel(), at(130, 150));
    QTest::mouseMove(panel(), at(131, 150));
    QTest::mouseClick(panel(), Qt::LeftButton, {}, at(131, 150));
    EXPECT_LT(state().Layers.Lacquer()->PixelAt(130, 150)[3], sprayed);

    click(editor->ToolSlot(8)); // waste bin: lacquer and area gone, spray free again
    EXPECT_FALSE(state().Layers.PaintConfined());
    EXPECT_EQ(state().Layers.Lacquer()->PixelAt(130, 150)[3], 0);
}

// A change too large to keep cannot be undone, and Ctrl+Z says so on the hint line.
TEST_F(RetouchTools, UndoOfAChangeTooLargeToKeepSaysWhy) {
    openGreyPhoto();
    auto changed = state().History.Changed;                               // the undo button's state
    state().History = EditHistory(TBuffor_Rysowania::TileBytes(0, 0), 0); // keeps no pixels
    state().History.Changed = changed;
    {
        const EditStep step(state());
        state().Layers.Lacquer()->PrepareWrite(100, 100, 100, 100).SetWord(100, 100, 0xFF0000FFu);
    }
    ASSERT_TRUE(state().History.UndoRefused());
    EXPECT_TRUE(editor->ButtonImage32->isEnabled()); // pressed, it says why nothing happens
    click(editor->ButtonImage32);
    EXPECT_EQ(state().Layers.Lacquer()->Word(100, 100), 0xFF0000FFu);
    auto* feedback = editor->findChild<ToolFeedback*>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->HintLine->isVisible());
    EXPECT_EQ(feedback->HintLine->text().toStdString(),
              LangText(program.LangIni, "PodpowiedzZmianaZaDuza"));
}

// Strokes sent as pointer events far apart, as a quick hand gives them (at about 125 events a
// second: 500, 2,000 and 8,000 pixels a second), cover their line as a slow stroke does.
TEST_F(RetouchTools, FastStrokesLeaveNoGaps) {
    openGreyPhoto();
    enterGroup("ML");
    click(editor->ToolSlot(4)); // spray gun
    state().Brush.Shape(10, 3);
    const auto stroke = [&](int y, int step) {
        QTest::mouseMove(panel(), at(40, y));
        QTest::mousePress(panel(), Qt::LeftButton, {}, at(40, y));
        for (int x = 40 + step; x <= 360; x += step)
            QTest::mouseMove(panel(), at(x, y));
        QTest::mouseMove(panel(), at(360, y));
        QTest::mouseMove(panel(), at(361, y));
        QTest::mouseRelease(panel(), Qt::LeftButton, {}, at(361, y));
    };
    const auto least = [&](int y) {
        int out = 255;
        for (int x = 50; x <= 350; ++x)
            out = std::min(out, int(state().Layers.Lacquer()->PixelAt(x, y)[3]));
        return out;
    };
    stroke(40, 1);
    const int slow = least(40);
    ASSERT_GT(slow, 0);
    int y = 80;
    for (int step : {4, 16, 64}) {
        stroke(y, step);
        EXPECT_GE(least(y), std::min(slow, 128)) << step << " pixels an event";
        y += 40;
    }
    // The eraser takes the same way: one quick wipe across the last stroke clears its line.
    click(editor->ToolSlot(9));
    stroke(y - 40, 64);
    EXPECT_EQ(least(y - 40), 0);
}

TEST_F(RetouchTools, FillPaintsTheBodyInOneUndoStep) {
    openGreyPhoto();
    enterGroup("ZL");
    click(editor->ToolSlot(3));
    clickPhoto(50, 50);
    clickPhoto(350, 50);
    clickPhoto(350, 250);
    doubleClickPhoto(50, 250);
    enterGroup("ML");
    TButtonImage* fill = editor->ToolSlot(10);
    EXPECT_GE(fill->x(), 0); // in the window: the paint group has a tool there
    EXPECT_TRUE(fill->geometry().intersects(editor->rect()));
    EXPECT_FALSE(fill->geometry().intersects(editor->Image3->geometry())); // not under a slider
    state().Colours.SetPaint(TColourState{.Rgb = 0xF01010});               // a deep blue
    const size_t steps = state().History.StepCount();
    click(fill);
    EXPECT_EQ(state().History.StepCount(), steps + 1);
    EXPECT_FALSE(fill->ButtonState()); // a one-shot: it pops up again
    const TBuffor_Rysowania& lacquer = *state().Layers.Lacquer();
    const TBuffor_Rysowania& selection = *state().Layers.Selection();
    for (int y = 0; y < 300; y += 5)
        for (int x = 0; x < 400; x += 5)
            ASSERT_EQ(lacquer.PixelAt(x, y)[3], selection.PixelAt(x, y)[3]) << x << "," << y;
    // The selection's inside holds 254, and so does the lacquer laid through it.
    EXPECT_EQ(lacquer.Word(200, 150), LacquerTargets(0xF01010, 100)[100] | 0xFE000000u);

    ASSERT_TRUE(state().History.Undo(state()));
    EXPECT_EQ(lacquer.PixelAt(200, 150)[3], 0);
    EXPECT_EQ(selection.PixelAt(200, 150)[3], 254); // the selection is another step

    enterGroup("MN"); // stickers keep their slot 10 in its usual place
    EXPECT_EQ(fill->pos(), QPoint(0, 672));
    enterGroup("MP"); // the tint group has none
    EXPECT_LT(fill->x(), 0);
}

} // namespace
