/*
 * Checks three things. RimToFit picks the selected rim, or else the last rim, and skips elements
 * on the sticker layer. FitRimToWheel moves a rim dropped near a sample photo's wheel onto that
 * wheel's lip circle, read back through ElementEllipse. On a flat grey photo it returns false and
 * leaves the corners as they were. Editor gives each test a state with a created layer stack and a
 * helper that places square rims on layer 0.
 */
#include "elements/RimFit.h"
#include "elements/ElementGeometry.h"
#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Editor : EditorState {
    Editor() { Layers.Create(nullptr); }
    // A rim of `diameter` photo pixels centred on (x, y), square on screen.
    TPlacedElement& rim(float x, float y, float diameter) {
        Tool.SetElementLayer(0);
        TPlacedElement& e = AddElement(*this, 1, 1, 0, 64, 64, 64, 64, 847, 601);
        const float half = diameter / 2;
        // Offsets from the centre for the four corners, so a rim of diameter 50 at (100, 100)
        // spans 75 to 125 on both axes.
        const float corners[4][2] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
        for (int k = 0; k < 4; ++k) {
            e.Corners[size_t(k)].X = x + corners[k][0];
            e.Corners[size_t(k)].Y = y + corners[k][1];
        }
        return e;
    }
};

TEST(RimFit, TheRimToFitIsTheSelectedRimElseTheLastOne) {
    Editor s;
    s.View.ShowPhoto(800, 600);
    // With no elements at all there is nothing to fit, so the result is -1.
    EXPECT_EQ(RimToFit(s), -1);
    s.rim(100, 100, 50);
    s.rim(300, 100, 50);
    s.Tool.SetElementLayer(1);
    AddElement(s, 1, 1, 0, 64, 64, 64, 64, 847, 601); // a sticker
    // Elements 0 and 1 are rims and element 2 is a sticker; with nothing selected the last rim,
    // index 1, is chosen.
    EXPECT_EQ(RimToFit(s), 1);
    s.Elements.Select(0);
    EXPECT_EQ(RimToFit(s), 0);
    s.Elements.Select(2); // a sticker selected: the last rim
    EXPECT_EQ(RimToFit(s), 1);
}

TEST(RimFit, ARimDroppedNearASampleWheelLandsOnIt) {
    const char* appDir = std::getenv("CARSTYLER_APP_DIR");
    if (!appDir) GTEST_SKIP() << "CARSTYLER_APP_DIR names where the sample photos are";
    Editor s;
    ASSERT_EQ(OpenPhotoFile(s, std::string(appDir) + "/sample/white-estate.png"),
              PictureError::None);
    // Each wheel file holds the centre, the tyre radius and the lip radius; the lip radius is the
    // target the fit is measured against.
    std::ifstream wheels(std::string(CONTENT_OUT) + "/wheels/white-estate.txt");
    double cx = 0, cy = 0, tyre = 0, lip = 0;
    ASSERT_TRUE(wheels >> cx >> cy >> tyre >> lip);
    // The rim starts off-centre and 20 % too large. With lip 50 the centre is (cx + 20, cy - 15)
    // and the diameter is 120.
    TPlacedElement& e = s.rim(float(cx + lip * 0.4), float(cy - lip * 0.3), float(lip * 2 * 1.2));
    ASSERT_TRUE(FitRimToWheel(s, 0));
    const auto circle = ElementEllipse(e.Corners);
    ASSERT_TRUE(circle);
    // The centre must land within 2 % of the lip diameter, and both radii within 4 % of the lip.
    EXPECT_NEAR(circle->CX, cx, 0.02 * 2 * lip);
    EXPECT_NEAR(circle->CY, cy, 0.02 * 2 * lip);
    EXPECT_NEAR(circle->A, lip, 0.04 * lip);
    EXPECT_NEAR(circle->B, lip, 0.04 * lip);
}

TEST(RimFit, WithoutAWheelTheRimStaysWhereItWas) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("plain-" + std::to_string(::getpid()) + ".png"))
            .string();
    QImage plain(640, 480, QImage::Format_RGB888);
    plain.fill(QColor(120, 120, 120));
    ASSERT_TRUE(plain.save(QString::fromStdString(path), "PNG"));
    Editor s;
    ASSERT_EQ(OpenPhotoFile(s, path), PictureError::None);
    // The temporary file is removed once opened, so the fit below works only on what OpenPhotoFile
    // loaded.
    std::filesystem::remove(path);
    const ElementCorners before = s.rim(300, 240, 100).Corners;
    EXPECT_FALSE(FitRimToWheel(s, 0));
    EXPECT_EQ(s.Elements[0].Corners, before);
    // An index past the end also returns false.
    EXPECT_FALSE(FitRimToWheel(s, 5)); // no such element
}

} // namespace
