// The colour chooser opened from the tool slots, picked with the mouse.
#include "elements/gui/ColorChooser.h"
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "elements/ColourField.h"
#include "elements/PlacedElements.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <ostream>

static std::ostream& operator<<(std::ostream& os, const FieldRgb& c) {
    return os << '(' << int(c.R) << ',' << int(c.G) << ',' << int(c.B) << ')';
}

namespace {

class ColorChooserTest : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        chooser = program.ColorChooser.get();
        // The groups open only with a photo.
        program.State.View.ShowPhoto(640, 480);
    }
    static void click(TButtonImage* button) { ClickButton(button); }
    void openFrom(const char* group, int slot) {
        click(editor->GroupButton(*GroupByButton(group)));
        click(editor->ToolSlot(slot));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
    }
    // A press at `from`, a move to `to` with the button held, a release there.
    static void drag(QWidget* w, QPoint from, QPoint to) {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    FieldRgb hueBarPixel(int row) const {
        const QRgb c = chooser->Image2->pixmap().toImage().pixel(2, row);
        return {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
    }
    EditorState& state() { return program.State; }

    TColorChooser* chooser = nullptr;
};

TEST_F(ColorChooserTest, LacquerSlotPicksHueAndFieldAndOkWritesTheRecord) {
    state().Colours.SetPaint(state().Colours.DefaultLayer()); // as opening a photo leaves it
    openFrom("ML", 7);
    ASSERT_EQ(TargetColour(state()), &state().Colours.Paint());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    // Loaded from the black template: marker on top of the bar, cross hair beyond the
    // field's last pixel, which shows black.
    EXPECT_EQ(chooser->Image4->y(), 7);
    EXPECT_EQ(chooser->Image5->pos(), QPoint(248, 247));
    EXPECT_EQ(chooser->SwatchColour(), (FieldRgb{0, 0, 0}));

    drag(chooser->Image2, {10, 70}, {10, 81});
    const FieldRgb hue = hueBarPixel(81);
    EXPECT_EQ(chooser->ChooserHue, hue);
    EXPECT_EQ(chooser->Image4->y(), 81 - 6 + 7);
    EXPECT_GT(hue.B, 200) << hue; // blue lies at row 80

    drag(chooser->Image3, {100, 50}, {120, 60});
    EXPECT_EQ(chooser->Image5->pos(), QPoint(122, 62));
    const FieldRgb picked = FieldPixel(120, 60, hue);
    EXPECT_EQ(chooser->SwatchColour(), picked);
    EXPECT_EQ(chooser->Label1->palette().color(QPalette::Window),
              QColor(picked.R, picked.G, picked.B));

    click(chooser->ButtonImage1);
    const TColourState& r = state().Colours.Paint();
    EXPECT_EQ(r.Rgb, ColourWord(picked));
    EXPECT_EQ((FieldRgb{r.HueRed, r.HueGreen, r.HueBlue}), hue);
    EXPECT_EQ(r.HueMarkerY, 75);
    EXPECT_EQ(r.FieldMarkerX, 114); // the pixel under the marker is (114 + 6, 54 + 6)
    EXPECT_EQ(r.FieldMarkerY, 54);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(editor->isEnabled());

    // Reopening shows the record as it was left.
    openFrom("ML", 7);
    EXPECT_EQ(chooser->Image4->y(), 82);
    EXPECT_EQ(chooser->Image5->pos(), QPoint(122, 62));
    EXPECT_EQ(chooser->SwatchColour(), picked);
}

TEST_F(ColorChooserTest, CancelLeavesTheRecordAndReenablesTheEditor) {
    openFrom("MP", 4);
    ASSERT_EQ(TargetColour(state()), &state().Colours.Tint());
    const TColourState before = state().Colours.Tint();
    drag(chooser->Image2, {10, 150}, {10, 160});
    drag(chooser->Image3, {30, 30}, {40, 40});
    click(chooser->ButtonImage2);
    const TColourState& after = state().Colours.Tint();
    EXPECT_EQ(after.Rgb, before.Rgb);
    EXPECT_EQ(after.HueRed, before.HueRed);
    EXPECT_EQ(after.HueGreen, before.HueGreen);
    EXPECT_EQ(after.HueMarkerY, before.HueMarkerY);
    EXPECT_EQ(after.FieldMarkerX, before.FieldMarkerX);
    EXPECT_EQ(after.FieldMarkerY, before.FieldMarkerY);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(editor->isEnabled());

    openFrom("MP", 4); // the old markers again
    EXPECT_EQ(chooser->Image4->y(), before.HueMarkerY + 7);
    EXPECT_EQ(chooser->Image5->pos(), QPoint(before.FieldMarkerX + 8, before.FieldMarkerY + 8));
}

TEST_F(ColorChooserTest, DragsBeyondTheFieldAndBarStayOnTheirEdges) {
    openFrom("ML", 7);
    drag(chooser->Image3, {50, 50}, {300, -30}); // up past the top, right past the edge
    EXPECT_EQ(chooser->Image5->pos(), QPoint(240 + 2, 0 + 2));
    EXPECT_EQ(chooser->SwatchColour(), FieldPixel(240, 0, chooser->ChooserHue));
    drag(chooser->Image2, {10, 100}, {10, 400});
    EXPECT_EQ(chooser->Image4->y(), 241 - 6 + 7);
    EXPECT_EQ(chooser->ChooserHue, hueBarPixel(241));

    // Over a marker the pointer counts as over the control it marks.
    QTest::mouseClick(chooser->Image5, Qt::LeftButton, {}, {5, 5}); // field point (239, -1)
    EXPECT_EQ(chooser->Image5->pos(), QPoint(241, 2));
    QTest::mouseClick(chooser->Image4, Qt::LeftButton, {}, {3, 3}); // bar row 242 + 3 - 7
    EXPECT_EQ(chooser->Image4->y(), 238 - 6 + 7);
}

TEST_F(ColorChooserTest, NewElementColourOpensGreyAndOkKeepsThatGrey) {
    state().Elements.Clear();
    TPlacedElement& element = state().Elements.Append();
    element.ColourState = state().Colours.DefaultElement();
    state().Colours.TargetElement(element.Id);
    chooser->LoadSettings();
    EXPECT_EQ(chooser->Image4->y(), 7);
    EXPECT_EQ(chooser->Image5->pos(), QPoint(16, 16)); // over field pixel (14, 14)
    EXPECT_EQ(chooser->SwatchColour(), (FieldRgb{226, 226, 226}));
    EXPECT_EQ(FieldPixelAt(chooser->Field(), 120, 120), (FieldRgb{63, 63, 63})); // grey field
    chooser->ButtonImage1Click();
    EXPECT_EQ(state().Elements[0].ColourState.Rgb, 0xE2E2E2u);
    state().Colours.ClearTarget();
    state().Elements.Clear();
}

// Stickers and brows are tinted through their grey versions; other groups keep the texture.
TEST_F(ColorChooserTest, OkSwitchesStickersAndBrowsToTheirGreyTexture) {
    const struct {
        const char* button;
        bool toGrey;
    } cases[] = {{"MN", true}, {"MB", true}, {"MF", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        state().Colours.ClearTarget();
        state().Elements.Clear();
        click(editor->GroupButton(*GroupByButton(c.button)));
        for (int i = 0; i < 2; ++i) {
            TPlacedElement& e = state().Elements.Append();
            e.Texture = 11;
            e.AltTexture = 22;
            e.Layer = state().Tool.ElementLayer();
        }
        state().Colours.TargetElement(state().Elements[1].Id);
        chooser->LoadSettings();
        chooser->ButtonImage1Click();
        EXPECT_EQ(state().Elements[0].Texture, 11u); // only the recoloured one
        EXPECT_EQ(state().Elements[1].Texture, c.toGrey ? 22u : 11u);
    }
    state().Colours.ClearTarget();
    state().Elements.Clear();
}

// The chooser's element is looked up when OK is pressed: one deleted meanwhile gets nothing,
// and neither does the element that took its place in the list.
TEST_F(ColorChooserTest, OkWritesNothingWhenTheElementIsGone) {
    state().Elements.Clear();
    click(editor->GroupButton(*GroupByButton("MN")));
    for (int i = 0; i < 2; ++i) {
        TPlacedElement& e = state().Elements.Append();
        e.Texture = 11;
        e.AltTexture = 22;
        e.ColourState.Rgb = 0x010203;
    }
    state().Colours.TargetElement(state().Elements[0].Id);
    chooser->LoadSettings();
    state().Elements.Select(0);
    state().Elements.DeleteSelected();
    const TPlacedElement left = state().Elements[0];
    chooser->ButtonImage1Click();
    EXPECT_TRUE(state().Elements[0] == left);
    EXPECT_EQ(state().Elements.Count(), 1);
    state().Colours.ClearTarget();
    state().Elements.Clear();
}

TEST_F(ColorChooserTest, OpensCentredAndDraggingTheBackgroundMovesIt) {
    openFrom("ML", 7);
    const QPoint start = chooser->pos();
    EXPECT_EQ(start, QPoint((1280 - 300) / 2, (1024 - 300) / 2)); // the test screen's middle
    // A spot of the background between the buttons and the swatch.
    drag(chooser->Image1, {140, 280}, {170, 300});
    EXPECT_EQ(chooser->pos(), start + QPoint(30, 20));
    EXPECT_FALSE(chooser->DraggingWindow);
    click(chooser->ButtonImage2);
}

} // namespace
