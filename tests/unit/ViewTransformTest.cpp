#include "view/ViewTransform.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

namespace {

struct View : EditorState {
    View(int w, int h) {
        PhotoWidth = w;
        PhotoHeight = h;
        FitView(*this);
        UpdateCentre(*this, PanelWidth, PanelHeight);
    }
};

TEST(ViewTransform, FitZoomOfPhotos) {
    struct Case {
        int w, h;
        float zoom;
    };
    const Case cases[] = {
        {1000, 500, 0.847f}, // width ratio
        {400, 300, 1.0f},    // never enlarged
        {1694, 1202, 0.5f},  // both ratios equal
        {2048, 601, 847.0f / 2048.0f},
        {2048, 2048, 601.0f / 2048.0f},
    };
    for (const Case& c : cases) {
        View v(c.w, c.h);
        EXPECT_FLOAT_EQ(v.ViewZoom, c.zoom) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.MinZoom, c.zoom);
        EXPECT_EQ(v.ScrollRangeX, 0);
        EXPECT_EQ(v.ScrollRangeY, 0);
    }
}

TEST(ViewTransform, CentresASmallPhotoAndPanDoesNothing) {
    View v(1000, 500);
    EXPECT_NEAR(v.CentreX, 0.0f, 0.01f);
    EXPECT_NEAR(v.CentreY, 88.75f, 0.01f);
    PanBy(v, -50, -50);
    EXPECT_EQ(v.ScrollX, 0);
    EXPECT_EQ(v.ScrollY, 0);
    const PanelPoint p = PhotoToPanel(v, 100, 100);
    EXPECT_NEAR(p.X, 84.7f, 0.01f);
    EXPECT_NEAR(p.Y, 88.75f + 84.7f, 0.01f);
}

TEST(ViewTransform, RangesAtZoomTwoAndPanClamped) {
    View v(1000, 500);
    v.ViewZoom = 2.0f;
    UpdateScrollRanges(v);
    EXPECT_EQ(v.ScrollRangeX, 1153);
    EXPECT_EQ(v.ScrollRangeY, 399);
    UpdateCentre(v, PanelWidth, PanelHeight);
    EXPECT_EQ(v.CentreX, 0.0f);
    EXPECT_EQ(v.CentreY, 0.0f);
    PanBy(v, -5000, -5000); // dragging left and up shows the right and bottom end
    EXPECT_EQ(v.ScrollX, 1153);
    EXPECT_EQ(v.ScrollY, 399);
    PanBy(v, 20.5f, 10);
    EXPECT_EQ(v.ScrollX, 1132); // Round(1153 - 20.5) = 1132 (half to even)
    EXPECT_EQ(v.ScrollY, 389);
}

TEST(ViewTransform, RangeUpdateScalesThePosition) {
    View v(1000, 500);
    v.ViewZoom = 2.0f;
    UpdateScrollRanges(v); // old maximum 0: position 0
    SetScrollX(v, 1000);
    v.ViewZoom = 1.5f;
    UpdateScrollRanges(v);
    EXPECT_EQ(v.ScrollRangeX, 653);
    EXPECT_EQ(v.ScrollX, 369); // 1000 clamped to 653 first, then Trunc(653 / 1153 * 653)
}

TEST(ViewTransform, ZoomDrag) {
    View v(1000, 500);
    ZoomDrag(v, 50); // down: in by 0.2
    EXPECT_NEAR(v.ViewZoom, 1.047f, 1e-5f);
    ZoomDrag(v, -50); // up: out by 0.2
    EXPECT_NEAR(v.ViewZoom, 0.847f, 1e-5f);
    ZoomDrag(v, -50); // below the fit zoom: clamped back
    EXPECT_FLOAT_EQ(v.ViewZoom, v.MinZoom);

    v.ViewZoom = 2.99f;
    ZoomDrag(v, 10);
    EXPECT_NEAR(v.ViewZoom, 3.03f, 1e-5f);
    ZoomDrag(v, 10);
    EXPECT_NEAR(v.ViewZoom, 3.03f, 1e-5f); // refused beyond 3.0

    View small(400, 300);
    ZoomDrag(small, -5);
    EXPECT_FLOAT_EQ(small.ViewZoom, 1.0f); // MinZoom is 1.0
}

TEST(ViewTransform, OneToOneNeverBelowTheFit) {
    View big(2000, 1500);
    big.ViewZoom = 2.5f;
    ZoomOneToOne(big);
    EXPECT_FLOAT_EQ(big.ViewZoom, 1.0f);
    EXPECT_EQ(big.ScrollRangeX, 2000 - 847);
    View small(400, 300);
    ZoomOneToOne(small);
    EXPECT_FLOAT_EQ(small.ViewZoom, 1.0f);
}

TEST(ViewTransform, PanelToPhotoClampsToThePhotoSize) {
    View v(1000, 500);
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
    View v(2000, 1500);
    v.ViewZoom = 2.0f;
    UpdateScrollRanges(v);
    SetScrollX(v, 500);
    v.PhotoWidth = v.PhotoHeight = 0;
    ClearScrollRanges(v);
    EXPECT_EQ(v.ScrollRangeX, 0);
    EXPECT_EQ(v.ScrollX, 0);
}

TEST(ViewTransform, LevelDrag) {
    EXPECT_FLOAT_EQ(DragLevel(0.7f, -40), 0.8f);
    EXPECT_FLOAT_EQ(DragLevel(0.7f, 400), 0.0f);
    EXPECT_FLOAT_EQ(DragLevel(0.9f, -400), 1.0f);
}

} // namespace
