// The program at a desktop scale of 200 % (QT_SCALE_FACTOR=2, set by the test's environment):
// buttons, window pictures and cursors show their @2x twins at the same logical size.
#include "elements/gui/ColorChooser.h"
#include "support/RunningEditor.h"
#include "XCursorProbe.h"

#include <QCursor>
#include <QLabel>
#include <QScreen>

namespace {

// Every device pixel of what the widget shows equals the twin's.
void expectShowsTwin(QWidget& widget, const QString& name) {
    const QImage twin = ProgramResources().Double(name).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(twin.isNull()) << name.toStdString();
    const QPixmap grabbed = widget.grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), twin.size()) << name.toStdString();
    int differing = 0;
    for (int y = 0; y < twin.height(); ++y)
        for (int x = 0; x < twin.width(); ++x)
            differing += shown.pixel(x, y) != twin.pixel(x, y);
    EXPECT_EQ(differing, 0) << name.toStdString();
}

class HiDpiArt : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        ASSERT_EQ(editor->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not reach the test";
    }
    TButtonImage* button(const char* caption) {
        for (TButtonImage* b : editor->findChildren<TButtonImage*>())
            if (b->Caption() == caption) return b;
        return nullptr;
    }
};

TEST_F(HiDpiArt, AnImageButtonShowsItsTwinAtItsLogicalSize) {
    TButtonImage* help = button("HELP");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(24, 25));
    expectShowsTwin(*help, "RES_HELP_OFF");
    help->PointerEnter(); // the hover picture is a twin too
    expectShowsTwin(*help, "RES_HELP_HOVER");
    help->PointerLeave();
}

TEST_F(HiDpiArt, ToolSlotsAndToolWindowBackgroundsShowTheirTwins) {
    TButtonImage* slot = editor->ToolSlot(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->size(), QSize(72, 58));
    expectShowsTwin(*slot, "RES_EDITMAIN_ZDJECIE2_TOOLS_OFF");
    expectShowsTwin(*program.ColorChooser->Image1, "COLOR_BACK");
}

TEST_F(HiDpiArt, TheXServerShowsTheCursorTwinWithItsHotSpotAtTheCentre) {
    EXPECT_EQ(editor->cursor().pixmap().size(), QSize(64, 64));
    // The pointer over a part of the editor that is on the screen.
    const QRect onScreen = editor->frameGeometry() & editor->screen()->geometry();
    ASSERT_FALSE(onScreen.isEmpty());
    QCursor::setPos(onScreen.center());
    XCursorShape shape;
    for (int tries = 0; tries < 20 && (shape.width != 64); ++tries) {
        QTest::qWait(50);
        ASSERT_TRUE(ReadXCursor(shape)) << "the X server has no XFixes";
    }
    EXPECT_EQ(shape.width, 64);
    EXPECT_EQ(shape.height, 64);
    EXPECT_EQ(shape.hotX, 32); // the action point is the centre of the picture
    EXPECT_EQ(shape.hotY, 32);
}

} // namespace
