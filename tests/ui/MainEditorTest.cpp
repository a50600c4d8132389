/*
 * Tests the main editor window of a running program through the RunningEditor fixture: which tool
 * group is active, how its tool slots are skinned and placed, the accent mark on the active group
 * button, the backdrop's hidden-word pattern, and the hidden tool windows. Slot pictures are
 * checked by comparing a slot's PictureOff with resource bitmaps looked up by name, so a renamed
 * resource shows up as a failed comparison. Groups other than the photo group open only once a
 * photo is shown, so most tests call ShowPhoto first.
 */
#include "ui/gui/MainEditor.h"
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "app/LangText.h"
#include "elements/gui/ColorChooser.h"
#include "elements/gui/ElementsChooser.h"
#include "elements/gui/NapisEditor.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

class MainEditorTest : public RunningEditor {
protected:
    static void click(TButtonImage* button) { ClickButton(button); }

    static QImage bitmap(const QString& name) { return ProgramResources().Bitmap(name); }
    // The name joins the current group's GroupName and the slot number; for slot 3 it ends in
    // "3_TOOLS_OFF".
    bool showsOwnPicture(int slot) const {
        const QString name = QString("RES_EDITMAIN_%1%2_TOOLS_OFF")
                                 .arg(QString::fromLatin1(GroupName(*state().Tool.Group())))
                                 .arg(slot);
        return editor->ToolSlot(slot)->PictureOff() == bitmap(name);
    }
    // Blank pictures alternate by slot parity: slot 4 shows RES_EDITMAIN_TOOL_0, slot 9 shows
    // RES_EDITMAIN_TOOL_1.
    bool showsBlank(int slot) const {
        return editor->ToolSlot(slot)->PictureOff() ==
               bitmap(QString("RES_EDITMAIN_TOOL_%1").arg(slot % 2));
    }
    const EditorState& state() const { return program.State; }
};

TEST_F(MainEditorTest, StartsInThePhotoGroup) {
    EXPECT_EQ(state().Tool.Group(), ToolGroup::Photo);
    for (int slot : {1, 2, 3, 5})
        EXPECT_TRUE(showsOwnPicture(slot)) << slot;
    for (int slot : {4, 6, 7, 8, 9})
        EXPECT_TRUE(showsBlank(slot)) << slot;
    // An x of -200 puts slots 10 and 11 outside the window while the photo group has no use for
    // them.
    EXPECT_EQ(editor->ToolSlot(10)->x(), -200);
    EXPECT_EQ(editor->ToolSlot(11)->x(), -200);
    EXPECT_FALSE(editor->Image3->isVisible());
    EXPECT_FALSE(program.FormBack->isEnabled());
    EXPECT_EQ(editor->ToolSlot(2)->toolTip().toStdString(),
              LangText(program.LangIni, "EDITMAIN_ZDJECIE2_TOOLS"));
}

TEST_F(MainEditorTest, CentredOverTheBackdrop) {
    const QRect screen = program.FormBack->geometry();
    EXPECT_EQ(editor->frameGeometry().center(), screen.center());
    EXPECT_EQ(editor->size(), QSize(1024, 768));
}

TEST_F(MainEditorTest, WithoutAPhotoOnlyThePhotoGroupOpens) {
    // A pressed blank slot is the marker that shows whether a later group click released the
    // buttons.
    click(editor->ToolSlot(4)); // a blank slot stays pressed
    ASSERT_TRUE(editor->ToolSlot(4)->ButtonState());
    program.State.Tool.SetMode(PanelMode::Zoom);
    // With no photo the click is refused, yet the mode, polygon target and target colour are still
    // reset to the photo group's defaults.
    clickGroup("ML");
    EXPECT_EQ(state().Tool.Group(), ToolGroup::Photo);
    EXPECT_TRUE(editor->ToolSlot(4)->ButtonState()); // nothing released
    EXPECT_EQ(state().Tool.Mode(), PanelMode::NoTool);
    EXPECT_EQ(state().Polygon.Target(), state().Layers.PaintArea());
    EXPECT_EQ(TargetColour(state()), &state().Colours.Paint());

    clickGroup("MZ"); // the current group: releases every tool button
    EXPECT_FALSE(editor->ToolSlot(4)->ButtonState());
}

TEST_F(MainEditorTest, GroupsReskinSlotsAndShowTheirExtras) {
    // Any shown photo, here 100 by 80, lets the other groups open.
    program.State.View.ShowPhoto(100, 80);

    clickGroup("MN");
    EXPECT_EQ(state().Tool.Group(), ToolGroup::Stickers);
    EXPECT_EQ(state().Tool.ElementLayer(), 1);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_TRUE(showsOwnPicture(slot)) << slot;
    // In the stickers group slot 10 is a wide row at the bottom, while slot 11 stays off the
    // window.
    EXPECT_EQ(editor->ToolSlot(10)->geometry(), QRect(0, 672, 145, 33));
    EXPECT_EQ(editor->ToolSlot(11)->x(), -200);
    EXPECT_EQ(editor->ToolSlot(9)->toolTip().toStdString(),
              LangText(program.LangIni, "EDITMAIN_NAKLEJKI9_TOOLS"));

    clickGroup("ML");
    EXPECT_EQ(state().Tool.Group(), ToolGroup::Lacquer);
    EXPECT_TRUE(editor->Image3->isVisible() && editor->Image6->isVisible());
    // Fill and the smart area sit side by side above the title: the sliders hold the
    // wide row's usual place.
    EXPECT_EQ(editor->ToolSlot(10)->geometry(), QRect(0, 299, 72, 33));
    EXPECT_EQ(editor->ToolSlot(11)->geometry(), QRect(72, 299, 73, 33));
    EXPECT_TRUE(showsOwnPicture(10));
    EXPECT_TRUE(showsOwnPicture(11));
    EXPECT_EQ(editor->ToolSlot(11)->toolTip().toStdString(),
              LangText(program.LangIni, "EDITMAIN_LAKIEROWANIE11_TOOLS"));

    clickGroup("MP");
    EXPECT_EQ(state().Polygon.Target(), state().Layers.Tint());
    EXPECT_TRUE(state().Polygon.AlphaOnly());
    EXPECT_FALSE(editor->Image3->isVisible());
    // Slot 9 has no tint picture: it shows the blank but keeps the paint group's size.
    EXPECT_TRUE(showsBlank(9));
    // The size 70 by 58 comes from the paint group's layout even though the picture is the blank
    // one.
    EXPECT_EQ(editor->ToolSlot(9)->size(), QSize(70, 58));

    clickGroup("MF");
    EXPECT_EQ(state().Tool.ElementLayer(), 0);
    clickGroup("KN");
    // KN has no element layer, which reads as -1.
    EXPECT_EQ(state().Tool.ElementLayer(), -1);
    EXPECT_TRUE(showsOwnPicture(5));
}

// Pixels of the button on screen in the accent, and whether it otherwise shows its picture.
int accentPixels(TButtonImage* button) {
    // Counts on-screen pixels whose RGB equals MarkColour; masking with 0xFFFFFF ignores the alpha
    // byte on both sides.
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            n += (shown.pixel(x, y) & 0xFFFFFF) == (TButtonImage::MarkColour.rgb() & 0xFFFFFF);
    return n;
}

TEST_F(MainEditorTest, ActiveGroupButtonIsMarked) {
    program.State.View.ShowPhoto(100, 80);
    // MZ is not clicked because the editor starts in it; KN comes twice so that clicking the
    // active group again must keep its mark.
    for (const char* caption : {"MZ", "MN", "MF", "ZL", "KN", "KN"}) {
        if (std::string_view(caption) != "MZ") clickGroup(caption);
        for (const ToolGroupRow& g : ToolGroups) {
            TButtonImage* button = editor->GroupButton(g);
            // A ring 3 pixels wide round a 55-pixel button: some 500 pixels.
            if (g.ButtonCaption == caption)
                EXPECT_GT(accentPixels(button), 400) << caption << " active";
            else
                EXPECT_LT(accentPixels(button), 20) << caption << " active, " << g.ButtonCaption;
        }
    }
    // Without a photo only the photo group opens: the mark stays on it.
    program.State.View.ClosePhoto();
    // ZL and ML are refused without a photo, so the mark must stay on MZ through all three clicks.
    clickGroup("ZL");
    clickGroup("MZ");
    clickGroup("ML");
    EXPECT_GT(accentPixels(editor->GroupButton(*GroupByButton("MZ"))), 400);
    EXPECT_LT(accentPixels(editor->GroupButton(*GroupByButton("ML"))), 20);
}

TEST_F(MainEditorTest, HiddenWordDrawsOnTheBackdropOnlyInThePhotoGroup) {
    program.State.View.ShowPhoto(100, 80);
    clickGroup("ML");
    // Outside the photo group even the right word draws nothing.
    editor->Edit1->setText("TALMIR");
    EXPECT_FALSE(program.FormBack->HasTextPattern());

    clickGroup("MZ");
    editor->Edit1->setText("TALMI");
    EXPECT_FALSE(program.FormBack->HasTextPattern());
    editor->Edit1->setText("talmir"); // letter case counts
    EXPECT_FALSE(program.FormBack->HasTextPattern());
    // The word is typed with key clicks over the selected old text, as a user enters it, rather
    // than set with setText.
    editor->Edit1->setFocus();
    editor->Edit1->selectAll();
    QTest::keyClicks(editor->Edit1, "TALMIR");
    EXPECT_TRUE(program.FormBack->HasTextPattern());
}

TEST_F(MainEditorTest, PointerOverTheBackgroundLeavesThePanel) {
    // The pointer is first put on the panel so that its reset to -1, -1 can be seen.
    program.State.Pointer.MoveTo(10, 20);
    QTest::mouseMove(editor->ImageBack, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent hands the move straight to ImageBack's handler, whatever the real cursor position
    // and mouse tracking.
    QApplication::sendEvent(editor->ImageBack, &move);
    EXPECT_EQ(state().Pointer.X(), -1);
    EXPECT_EQ(state().Pointer.Y(), -1);
}

TEST_F(MainEditorTest, ToolWindowsExistHiddenWithSkinnedButtons) {
    for (QWidget* w : {static_cast<QWidget*>(program.ColorChooser.get()),
                       static_cast<QWidget*>(program.ElementsChooser.get()),
                       static_cast<QWidget*>(program.NapisEditor.get())}) {
        EXPECT_FALSE(w->isVisible());
        // Every skinned button in a tool window must have a pressed picture loaded before the
        // window is first shown.
        for (TButtonImage* b : w->findChildren<TButtonImage*>())
            EXPECT_FALSE(b->PictureOn().isNull()) << b->Caption().toStdString();
    }
}

} // namespace

namespace {

// While a tool window is open the editor is disabled; it must not turn grey.
TEST_F(MainEditorTest, DisabledEditorKeepsItsColours) {
    editor->setEnabled(false);
    const QImage shown = editor->ImageBack->grab().toImage();
    const QImage back = bitmap("RES_EDITMAIN_BACK");
    // Three points across the background are compared with the bitmap; a greyed disabled look
    // would change them.
    for (const QPoint p : {QPoint(300, 20), QPoint(60, 250), QPoint(900, 700)})
        EXPECT_EQ(shown.pixel(p), back.pixel(p)) << p.x() << "," << p.y();
}

} // namespace
