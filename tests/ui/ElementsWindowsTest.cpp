#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "app/LangText.h"
#include "elements/ElementGeometry.h"
#include "elements/gui/ColorChooser.h"
#include "elements/gui/ElementsChooser.h"
#include "elements/gui/NapisEditor.h"
#include "photo/PhotoImport.h"
#include "render/gui/GLFuncs.h"
#include "state/EditHistory.h"
#include "state/EditorState.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/PanelInput.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolFeedback.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

// The whole program with its shipped catalogue and a sample photo open.
class ElementsWindows : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        chooser = program.ElementsChooser.get();
        napis = program.NapisEditor.get();
        ASSERT_EQ(OpenPhotoFile(s, AppDir() + "sample/" + samplePhoto()), PictureError::None);
    }
    static std::string samplePhoto() {
        for (const auto& entry : std::filesystem::directory_iterator(AppDir() + "sample"))
            return entry.path().filename().string();
        return {};
    }
    static void click(TButtonImage* button) { ClickButton(button); }
    void openChooser(const char* group) {
        click(editor->GroupButton(*GroupByButton(group)));
        click(editor->ToolSlot(2));
    }
    static void release(QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5)); }

    EditorState& s = program.State;
    TElementsChooser* chooser = nullptr;
    TNapisEditor* napis = nullptr;
};

TEST_F(ElementsWindows, RimChosenOnTheSecondPageIsPlaced) {
    ASSERT_GE(s.Catalogue.size(), 3u);
    openChooser("MF");
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_FALSE(chooser->Image3->pixmap().isNull()); // thumbnails shown

    QTest::mousePress(chooser->Label3, Qt::LeftButton);
    release(chooser->Label3); // down zone: one picture further
    QTest::mousePress(chooser->Label3, Qt::LeftButton);
    release(chooser->Label3);
    EXPECT_EQ(chooser->PageStart, 2);
    QTest::mousePress(chooser->Image7, Qt::LeftButton); // lower middle tile
    EXPECT_EQ(chooser->SelectedTile, 4);
    EXPECT_EQ(chooser->Label1->text(), "7");
    EXPECT_EQ(chooser->Image10->pos(), chooser->Image7->pos());
    release(chooser->Image7);

    click(chooser->ButtonImage1);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(editor->isEnabled());
    ASSERT_EQ(s.Elements.Last(), 0);
    const TPlacedElement& e = s.Elements[0];
    EXPECT_EQ(e.PictureIndex, 6);
    EXPECT_EQ(e.Layer, 0);
    const TElementPicture& p = s.Catalogue[0].Pictures[6];
    EXPECT_EQ(p.TexturesReady, 1);
    EXPECT_NE(p.Texture, 0u);
    EXPECT_EQ(p.GrayTexture, p.Texture); // rims have no grey version
    EXPECT_GT(p.BigWidth, 0);
    EXPECT_EQ(e.Texture, p.Texture);
    // An eighth of the photo's shorter side wide, square like the picture.
    const float side = float(std::min(s.PhotoWidth(), s.PhotoHeight())) / 8;
    EXPECT_NEAR(e.Corners[1].X - e.Corners[0].X, side, 0.01);
    EXPECT_NEAR(e.Corners[0].Y - e.Corners[3].Y, side * float(p.Height) / float(p.Width), 0.01);

    // The same rim again shares the texture.
    openChooser("MF");
    EXPECT_EQ(chooser->PageStart, 0); // the zones do not store the page
    EXPECT_EQ(chooser->SelectedTile, 4);
    QTest::mousePress(chooser->Label3, Qt::LeftButton);
    release(chooser->Label3);
    QTest::mousePress(chooser->Label3, Qt::LeftButton);
    release(chooser->Label3);
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 1);
    EXPECT_EQ(s.Elements[1].Texture, p.Texture);
    EXPECT_EQ(p.UseCount, 2);
}

// A corner dragged inside the shape: the picture cannot be in perspective, and the hint
// line says so once while the drag lasts.
TEST_F(ElementsWindows, ACornerDraggedInsideTheShapeIsExplainedOnTheHintLine) {
    openChooser("MF");
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 0);
    QLabel* hint = editor->findChild<ToolFeedback*>()->HintLine;
    s.Tool.SetMode(PanelMode::ElementCorner);
    s.Elements.Select(0, 3);
    s.Pointer.Press();
    QTest::qWait(150);
    EXPECT_FALSE(hint->isVisible()); // convex: nothing to say

    TPlacedElement& e = s.Elements[0];
    const PanelPoint centre = CornerCentre(e.Corners);
    e.Corners[2].X = (centre.X + e.Corners[0].X) / 2; // past the centre, towards corner 0
    e.Corners[2].Y = (centre.Y + e.Corners[0].Y) / 2;
    // The hint comes with the next frames; a busy machine may take a while to draw them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint->isVisible(); }, 5000));
    EXPECT_EQ(hint->text().toStdString(), LangText(program.LangIni, "PodpowiedzRogiWklesle"));
    s.Pointer.Release();
}

TEST_F(ElementsWindows, StickerGetsItsGreyVersionAndTheKnobStoresThePage) {
    openChooser("MN");
    // Drag the knob to the bottom of the track: the group remembers the page.
    QTest::mousePress(chooser->Image9, Qt::LeftButton, {}, QPoint(5, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 170), QPointF(5, 170), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chooser->Image9, &move);
    release(chooser->Image9);
    const int page = chooser->PageStart;
    EXPECT_GT(page, 0);
    EXPECT_EQ(s.Catalogue[1].FirstVisible, page);
    EXPECT_EQ(chooser->Image2->y(), 174);
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 0);
    EXPECT_EQ(s.Elements[0].Layer, 1);
    EXPECT_NE(s.Elements[0].AltTexture, s.Elements[0].Texture);

    // Rims open from their own first picture; the stickers from the stored page.
    openChooser("MF");
    EXPECT_EQ(chooser->PageStart, 0);
    click(chooser->ButtonImage2); // CANCEL
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(s.Elements.Last(), 0);
    openChooser("MN");
    EXPECT_EQ(chooser->PageStart, page);
    click(chooser->ButtonImage2);
}

// Brows use the grey version their catalogue ships; a catalogue without one still places
// them, with their own picture standing in.
TEST_F(ElementsWindows, BrowsTakeTheirGreyVersionWhereTheCatalogueShipsOne) {
    openChooser("MB");
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 0);
    EXPECT_EQ(s.Elements[0].Layer, 2);
    EXPECT_NE(s.Elements[0].AltTexture, s.Elements[0].Texture);

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const TElementGroup& brows = s.Catalogue[2];
    const TElementPicture& next = brows.Pictures[1];
    const std::string bigDir = other.path().toStdString() + "/data/" + brows.Name + "/big";
    std::filesystem::create_directories(bigDir);
    std::filesystem::copy_file(AppDir() + "data/" + brows.Name + "/big/" + next.Name + ".png",
                               bigDir + "/" + next.Name + ".png");
    SetAppDirForTesting(other.path().toStdString() + "/");
    openChooser("MB");
    QTest::mousePress(chooser->Image4, Qt::LeftButton); // the second tile
    release(chooser->Image4);
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 1);
    EXPECT_EQ(s.Elements[1].AltTexture, s.Elements[1].Texture);
}

// The user chose no file: the box names the catalogue's missing picture, and nothing is
// placed.
TEST_F(ElementsWindows, AMissingCataloguePictureIsNamedInTheErrorBox) {
    s.Catalogue[0].Pictures[0].Name = "no such rim";
    openChooser("MF");
    QString shown;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    click(chooser->ButtonImage1);
    const std::string path = AppDir() + "data/" + s.Catalogue[0].Name + "/big/no such rim.png";
    EXPECT_TRUE(shown.contains(QString::fromStdString(path))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("chosen"))) << shown.toStdString();
    EXPECT_EQ(s.Elements.Last(), -1);
    EXPECT_TRUE(chooser->isVisible()); // the user may pick another picture
    click(chooser->ButtonImage2);
}

TEST_F(ElementsWindows, TextEditorPlacesAWhiteTextOnTheTextLayer) {
    click(editor->GroupButton(*GroupByButton("MA")));
    click(editor->ToolSlot(2));
    ASSERT_TRUE(napis->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    napis->Edit1->clear();
    click(napis->ButtonImage1); // empty: nothing happens, the editor stays open
    EXPECT_TRUE(napis->isVisible());
    EXPECT_EQ(s.Elements.Last(), -1);

    napis->Edit1->setText(QStringLiteral("abc"));
    click(napis->ButtonImage1);
    EXPECT_FALSE(napis->isVisible());
    EXPECT_TRUE(editor->isEnabled());
    ASSERT_EQ(s.Elements.Last(), 0);
    const TPlacedElement& e = s.Elements[0];
    EXPECT_EQ(e.Layer, 3);
    EXPECT_EQ(e.PictureIndex, -1);
    EXPECT_EQ(e.ColourState.Rgb, 0xFFFFFFu);
    EXPECT_NE(e.Texture, 0u);
    // Its longer side a quarter of the panel's width.
    const float width = (e.Corners[1].X - e.Corners[0].X) * s.View.Zoom();
    const float height = (e.Corners[0].Y - e.Corners[3].Y) * s.View.Zoom();
    EXPECT_NEAR(std::max(width, height), float(GLSurfaceSize().Width) / 4, 0.01f);
    EXPECT_GT(width, height);
}

TEST_F(ElementsWindows, RecolourPressOpensTheColourChooserOnTheElement) {
    openChooser("MN");
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 0);
    click(editor->ToolSlot(10)); // stickers: recolour
    ASSERT_EQ(s.Tool.Mode(), PanelMode::ElementRecolour);
    PanelMouse& mouse = program.Input->Mouse;
    const PanelPoint centre = CornerCentre(s.Elements[0].Corners);
    mouse.Panel1MouseMove(int(centre.X * s.View.Zoom() + s.View.CentreX()) + 3,
                          int(centre.Y * s.View.Zoom() + s.View.CentreY()));
    s.Elements.Deselect();
    PickElement(s, s.Tool.ElementLayer(), 847, 601); // as the next frame does
    ASSERT_EQ(s.Elements.Selected(), 0);
    mouse.Panel1MouseDown(false);
    mouse.Panel1MouseUp();
    EXPECT_TRUE(program.ColorChooser->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(TargetColour(s), &s.Elements[0].ColourState);
    program.ColorChooser->CloseWindow();
    EXPECT_TRUE(editor->isEnabled());
}

// Resident memory in MB, after the heap has handed back what it can.
long residentMb() {
    ::malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGE_SIZE) / (1 << 20);
}

// A text's picture and texture go with the last copy of it: once the history is full,
// placing and deleting more texts costs nothing more.
TEST_F(ElementsWindows, PlacingAndDeletingTextsLeavesMemoryFlat) {
    click(editor->GroupButton(*GroupByButton("MA")));
    auto placeAndDelete = [&](int texts) {
        for (int i = 0; i < texts; ++i) {
            click(editor->ToolSlot(2));
            napis->Edit1->setText(QStringLiteral("text %1").arg(i));
            click(napis->ButtonImage1);
            ASSERT_EQ(s.Elements.Last(), 0);
            const EditStep step(s); // as the delete tool's press
            s.Elements.Select(0);
            s.Elements.DeleteSelected();
        }
    };
    placeAndDelete(int(EditHistory::MaxSteps) / 2 + 10); // the history is full from here on
    const long base = residentMb();
    placeAndDelete(60);
    EXPECT_LT(residentMb() - base, 16) << "base " << base << " MB";
    // The full history held some fifty texts, two MB each (picture and texture).
    s.History.Clear();
    EXPECT_LT(residentMb(), base - 64) << "base " << base << " MB";
}

TEST(NapisRender, LongTextIsLimitedByTheWidth) {
    TextExtent extent;
    const QString text = QStringLiteral(" abcdefghijklmnopqrstuvwxyz1234 ");
    const QImage picture = RenderNapis(text, QStringLiteral("DejaVu Sans"), extent);
    EXPECT_LE(extent.Width, 512);
    EXPECT_GT(extent.Width, 450);
    EXPECT_LT(extent.Height, 200);
    // Black ink somewhere in the middle row band, white corners.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    bool ink = false;
    for (int x = 0; x < 512 && !ink; ++x)
        for (int y = 240; y < 272 && !ink; ++y)
            ink = qGray(picture.pixel(x, y)) < 64;
    EXPECT_TRUE(ink);
}

} // namespace

namespace {

// Esc is Cancel in every tool window: it closes without placing anything and gives the editor
// back. While one is open, the disabled editor shows no hover. Each window has its own name.
TEST_F(ElementsWindows, EscClosesEachToolWindowLikeCancel) {
    struct Case {
        const char* group;
        int slot;
        QWidget* window;
        const char* title;
    };
    const Case cases[] = {{"MF", 2, chooser, "Catalogue"},
                          {"MA", 2, napis, "Text"},
                          {"ML", 7, program.ColorChooser.get(), "Colour"}};
    for (const Case& c : cases) {
        click(editor->GroupButton(*GroupByButton(c.group)));
        click(editor->ToolSlot(c.slot));
        ASSERT_TRUE(c.window->isVisible()) << c.title;
        EXPECT_EQ(c.window->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_FALSE(editor->isEnabled());
        TButtonImage* play = editor->ButtonImage1;
        play->PointerEnter();
        EXPECT_EQ(play->DrawnState(), 0) << "hover on the disabled editor, " << c.title;
        play->PointerLeave();

        QWidget* target = c.window->focusWidget() ? c.window->focusWidget() : c.window;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(c.window->isVisible()) << c.title;
        EXPECT_TRUE(editor->isEnabled()) << c.title;
        EXPECT_EQ(s.Elements.Last(), -1) << c.title;
    }
    EXPECT_EQ(editor->windowTitle().right(9), QStringLiteral("CarStyler"));
}

// A new sticker goes inside the body selection; where the selection does not cover it, the
// hint line says why it does not show.
TEST_F(ElementsWindows, ANewStickerLandsInTheSelectionOrTheHintSaysWhy) {
    const int w = s.PhotoWidth(), h = s.PhotoHeight();
    auto select = [&](int x0, int y0, int x1, int y1) {
        {
            const LayerWrite write = s.Layers.Selection()->PrepareWrite(x0, y0, x1 - 1, y1 - 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    write.SetWord(x, y, 0xFFFFFFFFu);
        }
        for (int row = 0; row * 256 < h; ++row)
            for (int column = 0; column * 256 < w; ++column)
                s.Layers.Selection()->MarkTileDirty(column, row);
        ASSERT_TRUE(MakeGLCurrent());
        s.Layers.Selection()->UploadTiles(false);
    };
    select(0, 0, w / 5, h / 5); // the top-left corner only
    QLabel* hint = editor->findChild<ToolFeedback*>()->HintLine;

    openChooser("MN");
    QTest::mousePress(chooser->Image3, Qt::LeftButton);
    release(chooser->Image3);
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 0);
    const QuadBounds b = CornerBounds(s.Elements[0].Corners);
    EXPECT_LE((b.MinX + b.MaxX) / 2, w / 5.0f); // corners are in photo units
    EXPECT_LE((b.MinY + b.MaxY) / 2, h / 5.0f);
    EXPECT_FALSE(hint->isVisible()); // it shows

    select(w - w / 5, h - h / 5, w, h); // a second part: the box now holds the middle
    openChooser("MN");
    QTest::mousePress(chooser->Image3, Qt::LeftButton);
    release(chooser->Image3);
    click(chooser->ButtonImage1);
    ASSERT_EQ(s.Elements.Last(), 1);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text().toStdString(),
              LangText(program.LangIni, "PodpowiedzElementPozaZaznaczeniem"));
}

} // namespace
