/*
 * Checks how the view maps a photo onto the panel: the fit zoom chosen when a photo is shown,
 * centring on axes that cannot pan, pan positions clamped to their ranges, drag-zoom limits,
 * conversion from panel to photo points, and refitting or keeping the centre point when the panel
 * is resized. Shown is an EditorState whose view has already been given the photo, so every case
 * starts fitted. The numbers assume the default panel of 847 by 601 pixels, which is what gives
 * 0.847 for a 1000-pixel-wide photo and 601/2048 for a 2048-pixel-tall one.
 */
#include "view/ViewTransform.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Shown : EditorState {
    Shown(int w, int h) { View.ShowPhoto(w, h); }
};

TEST(ViewTransform, FitZoomOfPhotos) {
    struct Case {
        int w, h;
        float zoom;
    };
    // The smaller of the two ratios wins, capped at 1: for 1000x500, 847/1000 = 0.847 is below
    // 601/500 = 1.202, and for 400x300 both ratios are above 1.
    const Case cases[] = {
        {1000, 500, 0.847f}, // width ratio
        {400, 300, 1.0f},    // never enlarged
        {1694, 1202, 0.5f},  // both ratios equal
        {2048, 601, 847.0f / 2048.0f},
        {2048, 2048, 601.0f / 2048.0f},
    };
    for (const Case& c : cases) {
        Shown v(c.w, c.h);
        EXPECT_FLOAT_EQ(v.View.Zoom(), c.zoom) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.View.MinZoom(), c.zoom);
        EXPECT_EQ(v.View.ScrollMaxX(), 0);
        EXPECT_EQ(v.View.ScrollMaxY(), 0);
    }
}

TEST(ViewTransform, CentresASmallPhotoAndPanDoesNothing) {
    Shown v(1000, 500);
    EXPECT_NEAR(v.View.CentreX(), 0.0f, 0.01f);
    // The height does not fill the panel, so it is centred: (601 - 500 * 0.847) / 2 = 88.75. The
    // width fills the panel exactly, so CentreX is 0.
    EXPECT_NEAR(v.View.CentreY(), 88.75f, 0.01f);
    v.View.PanBy(-50, -50);
    EXPECT_EQ(v.View.ScrollX(), 0);
    EXPECT_EQ(v.View.ScrollY(), 0);
    const PanelPoint p = PhotoToPanel(v, 100, 100);
    // Photo x 100 times zoom 0.847 gives 84.7, plus the horizontal centre of 0.
    EXPECT_NEAR(p.X, 84.7f, 0.01f);
    EXPECT_NEAR(p.Y, 88.75f + 84.7f, 0.01f);
}

TEST(ViewTransform, RangesAtZoomTwoAndPanClamped) {
    Shown v(1000, 500);
    v.View.SetZoom(2.0f);
    // The range is the zoomed size minus the panel: 1000 * 2 - 847 = 1153 and 500 * 2 - 601 = 399.
    EXPECT_EQ(v.View.ScrollMaxX(), 1153);
    EXPECT_EQ(v.View.ScrollMaxY(), 399);
    EXPECT_EQ(v.View.CentreX(), 0.0f);
    EXPECT_EQ(v.View.CentreY(), 0.0f);
    v.View.PanBy(-5000, -5000); // dragging left and up shows the right and bottom end
    EXPECT_EQ(v.View.ScrollX(), 1153);
    EXPECT_EQ(v.View.ScrollY(), 399);
    v.View.PanBy(20.5f, 10);
    EXPECT_EQ(v.View.ScrollX(), 1132); // Round(1153 - 20.5) = 1132 (half to even)
    EXPECT_EQ(v.View.ScrollY(), 389);
}

TEST(ViewTransform, RangeUpdateScalesThePosition) {
    Shown v(1000, 500);
    v.View.SetZoom(2.0f); // old maximum 0: position 0
    v.View.SetScrollX(1000);
    v.View.SetZoom(1.5f);
    // 1000 * 1.5 - 847 = 653.
    EXPECT_EQ(v.View.ScrollMaxX(), 653);
    EXPECT_EQ(v.View.ScrollX(), 369); // 1000 clamped to 653 first, then Trunc(653 / 1153 * 653)
}

TEST(ViewTransform, ZoomDrag) {
    Shown v(1000, 500);
    // The drag works out to 0.004 of zoom per pixel: 50 pixels give 0.2 here, and 10 pixels give
    // 0.04 below.
    v.View.ZoomDrag(50); // down: in by 0.2
    EXPECT_NEAR(v.View.Zoom(), 1.047f, 1e-5f);
    v.View.ZoomDrag(-50); // up: out by 0.2
    EXPECT_NEAR(v.View.Zoom(), 0.847f, 1e-5f);
    v.View.ZoomDrag(-50); // below the fit zoom: clamped back
    EXPECT_FLOAT_EQ(v.View.Zoom(), v.View.MinZoom());

    // 2.99 is still under the limit, so the step to 3.03 is taken; from 3.03 the next step is
    // refused.
    v.View.SetZoom(2.99f);
    v.View.ZoomDrag(10);
    EXPECT_NEAR(v.View.Zoom(), 3.03f, 1e-5f);
    v.View.ZoomDrag(10);
    EXPECT_NEAR(v.View.Zoom(), 3.03f, 1e-5f); // refused beyond 3.0

    Shown small(400, 300);
    small.View.ZoomDrag(-5);
    EXPECT_FLOAT_EQ(small.View.Zoom(), 1.0f); // MinZoom is 1.0
}

TEST(ViewTransform, OneToOneNeverBelowTheFit) {
    Shown big(2000, 1500);
    big.View.SetZoom(2.5f);
    big.View.ZoomOneToOne();
    EXPECT_FLOAT_EQ(big.View.Zoom(), 1.0f);
    // At zoom 1 the range is the photo width minus the panel width of 847.
    EXPECT_EQ(big.View.ScrollMaxX(), 2000 - 847);
    Shown small(400, 300);
    small.View.ZoomOneToOne();
    EXPECT_FLOAT_EQ(small.View.Zoom(), 1.0f);
}

TEST(ViewTransform, PanelToPhotoClampsToThePhotoSize) {
    Shown v(1000, 500);
    // 846 / 0.847 is about 998.8, truncated to 998.
    EXPECT_EQ(PanelToPhoto(v, 846, 300).X, 998);
    EXPECT_EQ(PanelToPhoto(v, 5000, 5000).X, 1000); // one beyond the last column
    EXPECT_EQ(PanelToPhoto(v, 5000, 5000).Y, 500);
    EXPECT_EQ(PanelToPhoto(v, -30, 10).X, 0);
    EXPECT_EQ(PanelToPhoto(v, -30, 10).Y, 0);
    const PhotoPoint zoomed = PanelToZoomedPhoto(v, 100, 100);
    EXPECT_EQ(zoomed.X, 100);
    EXPECT_EQ(zoomed.Y, 11); // 100 - 88.75, truncated
}

TEST(ViewTransform, ClosingClearsTheRanges) {
    Shown v(2000, 1500);
    v.View.SetZoom(2.0f);
    v.View.SetScrollX(500);
    v.View.ClosePhoto();
    EXPECT_EQ(v.View.ScrollMaxX(), 0);
    EXPECT_EQ(v.View.ScrollX(), 0);
}

TEST(ViewTransform, OneToOneFromACornerUntilTheNextFit) {
    Shown v(400, 300); // small: centred when fitted
    v.View.ShowOneToOneFrom(0, 0);
    EXPECT_EQ(PhotoToPanel(v, 10, 20).X, 10.0f);
    EXPECT_EQ(PhotoToPanel(v, 10, 20).Y, 20.0f);
    // The corner is not clamped to the pan range: photo (50, 600) still lands on the panel origin.
    v.View.ShowOneToOneFrom(50, 600); // beyond the pan range, as a picture's last strip
    EXPECT_EQ(PhotoToPanel(v, 50, 600).X, 0.0f);
    EXPECT_EQ(PhotoToPanel(v, 50, 600).Y, 0.0f);
    v.View.Fit();
    EXPECT_EQ(v.View.ScrollX(), 0);
    // Fit centres the small photo again: (847 - 400) / 2 = 223.5.
    EXPECT_NEAR(PhotoToPanel(v, 0, 0).X, 223.5f, 0.01f);
}

TEST(ViewTransform, LevelDrag) {
    // 400 pixels of drag span the whole level and dragging up raises it: -40 adds 0.1, and results
    // are clamped to 0..1.
    EXPECT_FLOAT_EQ(DragLevel(0.7f, -40), 0.8f);
    EXPECT_FLOAT_EQ(DragLevel(0.7f, 400), 0.0f);
    EXPECT_FLOAT_EQ(DragLevel(0.9f, -400), 1.0f);
}

} // namespace

TEST(ViewTransform, PanelResizeRefitsAFittedPhoto) {
    struct Case {
        int panelW, panelH, photoW, photoH;
        float zoom;
    };
    const Case cases[] = {
        {1757, 901, 4000, 2000, 1757.0f / 4000.0f}, // wide panel: width ratio
        {1757, 901, 2000, 2000, 901.0f / 2000.0f},  // height ratio
        {2397, 1261, 1000, 500, 1.0f},              // never enlarged
        {847, 601, 1000, 500, 0.847f},              // back to the default panel
    };
    for (const Case& c : cases) {
        Shown v(c.photoW, c.photoH);
        v.View.SetPanelSize(1500, 1000); // a resize on the way must not matter
        v.View.SetPanelSize(c.panelW, c.panelH);
        EXPECT_EQ(v.View.PanelWidth(), c.panelW);
        EXPECT_FLOAT_EQ(v.View.Zoom(), c.zoom) << c.panelW << "x" << c.panelH;
        EXPECT_FLOAT_EQ(v.View.MinZoom(), c.zoom);
        // Fitted: the photo fills the panel's width or height and is centred on the other.
        const PanelPoint end = PhotoToPanel(v, c.photoW, c.photoH);
        const PanelPoint start = PhotoToPanel(v, 0, 0);
        // Equal margins on both sides: the photo's start is as far from the panel's start as its
        // end is from the panel's end.
        EXPECT_NEAR(start.X, c.panelW - end.X, 0.01f);
        EXPECT_NEAR(start.Y, c.panelH - end.Y, 0.01f);
        EXPECT_TRUE(c.zoom == 1.0f || std::fabs(end.X - start.X - c.panelW) < 0.01f ||
                    std::fabs(end.Y - start.Y - c.panelH) < 0.01f);
    }
}

TEST(ViewTransform, PanelResizeKeepsTheCentrePoint) {
    struct Case {
        int w, h;
    };
    const Case sizes[] = {{1757, 901}, {2397, 1261}, {1200, 700}, {847, 601}};
    Shown v(4000, 3000);
    v.View.SetZoom(1.5f);
    v.View.SetScrollX(3000);
    v.View.SetScrollY(2000);
    // The photo point at the middle of the default panel, which each resize must keep in the
    // middle.
    const PhotoPoint before = PanelToPhoto(v, 847 / 2, 601 / 2);
    for (const Case& c : sizes) {
        v.View.SetPanelSize(c.w, c.h);
        EXPECT_FLOAT_EQ(v.View.Zoom(), 1.5f);
        // At zoom 1.5 the 4000-pixel photo is 6000 wide, and the range is that minus the panel
        // width.
        EXPECT_EQ(v.View.ScrollMaxX(), 6000 - c.w);
        const PhotoPoint after = PanelToPhoto(v, c.w / 2, c.h / 2);
        EXPECT_NEAR(after.X, before.X, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(after.Y, before.Y, 1) << c.w << "x" << c.h;
    }
    // A panel larger than the zoomed photo centres it; shrinking back pans to the point again.
    v.View.SetPanelSize(7000, 5000);
    EXPECT_EQ(v.View.ScrollMaxX(), 0);
    // (7000 - 6000) / 2 = 500. While centred, the panel's middle shows photo x 2000, and that is
    // the point kept when the panel shrinks back.
    EXPECT_FLOAT_EQ(v.View.CentreX(), 500.0f);
    v.View.SetPanelSize(847, 601);
    EXPECT_NEAR(PanelToPhoto(v, 847 / 2, 601 / 2).X, 2000, 1);
}

TEST(ViewTransform, PanelResizeWithoutPhotoOrToNothing) {
    Shown none(0, 0);
    none.View.SetPanelSize(1757, 901);
    none.View.ShowPhoto(4000, 2000);
    EXPECT_FLOAT_EQ(none.View.Zoom(), 1757.0f / 4000.0f);
    none.View.SetPanelSize(0, -5); // a minimised window: no division by zero
    // A zero or negative size is raised to at least 1 pixel.
    EXPECT_EQ(none.View.PanelWidth(), 1);
    EXPECT_GT(none.View.Zoom(), 0.0f);
}
