// Fit to wheel in the running editor: a rim placed from the chooser and dragged near the white
// sample estate's front wheel lands on the wheel's ellipse with one click, as one undo step;
// on a photo without a wheel it stays put and the hint line says why.
#include "app/AppDir.h"
#include "app/LangText.h"
#include "elements/ElementGeometry.h"
#include "elements/gui/ElementsChooser.h"
#include "photo/PhotoImport.h"
#include "render/gui/GLPanel.h"
#include "state/EditHistory.h"
#include "state/EditorState.h"
#include "support/RunningEditor.h"
#include "ui/gui/ToolFeedback.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>

namespace {

struct Wheel {
    double cx = 0, cy = 0, lip = 0;
};

class RimFitTool : public RunningEditor {
protected:
    EditorState& s = program.State;

    void open(const std::string& path) {
        ASSERT_EQ(OpenPhotoFile(s, path), PictureError::None);
        editor->Timer1Timer();
    }
    // Rims, the chooser's first picture placed with OK.
    void placeRim() {
        ASSERT_GE(s.Catalogue.size(), 1u) << "the shipped catalogue";
        clickGroup("MF");
        ClickButton(editor->ToolSlot(2));
        ClickButton(program.ElementsChooser->ButtonImage1);
        ASSERT_EQ(s.Elements.Last(), 0);
    }
    QPoint panelAt(double x, double y) {
        const PanelPoint p = PhotoToPanel(s, float(x), float(y));
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
    // The move tool's drag from the rim's centre to photo point (x, y).
    void dragRimTo(double x, double y) {
        ClickButton(editor->ToolSlot(5));
        TGLPanel* panel = editor->Panel1Window;
        const PanelPoint c = CornerCentre(s.Elements[0].Corners);
        const QPoint from = panelAt(c.X, c.Y), to = panelAt(x, y);
        // The first move only brings the pointer into the panel; the second places it.
        QTest::mouseMove(panel, from + QPoint(1, 0));
        QTest::mouseMove(panel, from);
        ASSERT_EQ(s.Pointer.X(), from.x());
        editor->Timer1Timer(); // the frame picks the rim under the pointer
        QTest::mousePress(panel, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(panel, from + (to - from) * i / 6);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
        editor->Timer1Timer();
    }
    void fit() { ClickButton(editor->ToolSlot(9)); }
    QLabel* hintLine() { return editor->findChild<ToolFeedback*>()->HintLine; }
};

TEST_F(RimFitTool, ARimNearTheFrontWheelLandsOnItAsOneUndoStep) {
    std::ifstream wheels(std::string(CONTENT_OUT) + "/wheels/white-estate.txt");
    Wheel w;
    double tyre = 0;
    ASSERT_TRUE(wheels >> w.cx >> w.cy >> tyre >> w.lip) << "the generator's wheel list";
    open(AppDir() + "sample/white-estate.png");
    ASSERT_NO_FATAL_FAILURE(placeRim());
    // Dropped a fifth of the diameter off to the right and a tenth up, roughly by hand.
    ASSERT_NO_FATAL_FAILURE(dragRimTo(w.cx + 0.4 * w.lip, w.cy - 0.2 * w.lip));
    const ElementCorners dropped = s.Elements[0].Corners;
    const PanelPoint c = CornerCentre(dropped);
    ASSERT_LT(std::hypot(c.X - w.cx, c.Y - w.cy), 0.5 * w.lip) << "the drag missed the wheel";
    const size_t steps = s.History.StepCount();

    fit();
    const auto circle = ElementEllipse(s.Elements[0].Corners);
    ASSERT_TRUE(circle);
    const double diameter = 2 * w.lip;
    EXPECT_LT(std::hypot(circle->CX - w.cx, circle->CY - w.cy), 0.02 * diameter)
        << circle->CX << "," << circle->CY;
    EXPECT_NEAR(circle->A, w.lip, 0.04 * w.lip);
    EXPECT_NEAR(circle->B, w.lip, 0.04 * w.lip);
    EXPECT_FALSE(hintLine()->isVisible());
    EXPECT_EQ(s.History.StepCount(), steps + 1);

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.Elements[0].Corners, dropped);
    const ElementCorners undone = s.Elements[0].Corners;
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(s.Elements[0].Corners, undone) << "redo brings the fit back";
}

TEST_F(RimFitTool, WithoutAWheelTheRimStaysAndTheHintLineSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage plain(1000, 700, QImage::Format_RGB888);
    plain.fill(QColor(110, 115, 120));
    const QString path = dir.filePath("plain.png");
    ASSERT_TRUE(plain.save(path, "PNG"));
    open(path.toStdString());
    ASSERT_NO_FATAL_FAILURE(placeRim());
    const ElementCorners before = s.Elements[0].Corners;
    const size_t steps = s.History.StepCount();

    fit();
    EXPECT_EQ(s.Elements[0].Corners, before);
    EXPECT_EQ(s.History.StepCount(), steps) << "nothing moved, nothing to undo";
    ASSERT_TRUE(hintLine()->isVisible());
    EXPECT_EQ(hintLine()->text().toStdString(),
              LangText(program.LangIni, "PodpowiedzNieZnalezionoKola"));
}

TEST_F(RimFitTool, WithoutARimTheHintLineAsksForOne) {
    open(AppDir() + "sample/white-estate.png");
    clickGroup("MF");
    fit();
    ASSERT_TRUE(hintLine()->isVisible());
    EXPECT_EQ(hintLine()->text().toStdString(), LangText(program.LangIni, "PodpowiedzBrakFelgi"));
}

} // namespace
