#include "view/ViewZoom.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The photo point (unrounded) shown at panel point (x, y).
PanelPoint photoUnder(const EditorState& s, float x, float y) {
    const PanelPoint o = PanelOrigin(s);
    return {(x - o.X) / s.View.Zoom(), (y - o.Y) / s.View.Zoom()};
}

TEST(ViewZoom, ThePointUnderThePointerStaysThere) {
    struct Case {
        int w, h;
        int32_t before; // steps taken about the panel's centre first
        float x, y;     // the pointer
        int32_t steps;
    };
    const Case cases[] = {
        {2000, 1500, 0, 423, 300, 1},  // fitted, in at the centre
        {2000, 1500, 0, 200, 150, 5},  // fitted, in off-centre: both axes start to pan
        {2000, 1500, 8, 700, 500, -2}, // zoomed in, out again
        {2000, 1500, 8, 100, 420, 3},  // panning on both axes
        {800, 600, 0, 400, 300, 4},    // smaller than the panel at first
        {300, 1800, 3, 420, 90, 6},    // tall: one axis pans, the other stays centred
    };
    for (const Case& c : cases) {
        EditorState s;
        s.View.ShowPhoto(c.w, c.h);
        s.View.ZoomStepsAbout(c.before, DefaultPanelWidth / 2.0f, DefaultPanelHeight / 2.0f);
        const PanelPoint before = photoUnder(s, c.x, c.y);
        const float oldZoom = s.View.Zoom();
        s.View.ZoomStepsAbout(c.steps, c.x, c.y);
        ASSERT_NE(s.View.Zoom(), oldZoom) << c.w << "x" << c.h << " steps " << c.steps;
        const PanelPoint after = photoUnder(s, c.x, c.y);
        // The pan is whole panel pixels: the point may move by half a pixel at most.
        const float slack = 0.5f / s.View.Zoom() + 1e-3f;
        const bool panX = s.View.ScrollMaxX() > 0, panY = s.View.ScrollMaxY() > 0;
        if (panX && s.View.ScrollX() > 0 && s.View.ScrollX() < s.View.ScrollMaxX()) {
            EXPECT_NEAR(after.X, before.X, slack) << c.w << "x" << c.h << " at " << c.x;
        }
        if (panY && s.View.ScrollY() > 0 && s.View.ScrollY() < s.View.ScrollMaxY()) {
            EXPECT_NEAR(after.Y, before.Y, slack) << c.w << "x" << c.h << " at " << c.y;
        }
        // An axis that does not pan keeps the photo centred.
        if (!panX) {
            EXPECT_FLOAT_EQ(s.View.CentreX(), AxisCentre(c.w, s.View.Zoom(), DefaultPanelWidth));
        }
        if (!panY) {
            EXPECT_FLOAT_EQ(s.View.CentreY(), AxisCentre(c.h, s.View.Zoom(), DefaultPanelHeight));
        }
    }
}

TEST(ViewZoom, KeepingThePointStopsAtThePhotosEdge) {
    // 2000 pixels at 1:1 on an 847-pixel panel: the pan reaches 1153 at most.
    EXPECT_EQ(ScrollKeeping(2000, 847, 1.0f, 0, 2.0f, 0.0f, AxisCentre(2000, 1.0f, 847)), 0);
    EXPECT_EQ(ScrollKeeping(2000, 847, 1.0f, 1153, 0.5f, 846.0f, AxisCentre(2000, 1.0f, 847)),
              ScrollRange(2000, 0.5f, 847));
    EXPECT_EQ(ScrollKeeping(2000, 847, 1.0f, 1153, 3.0f, 847.0f, AxisCentre(2000, 1.0f, 847)),
              ScrollRange(2000, 3.0f, 847));
    EXPECT_EQ(ScrollKeeping(2000, 847, 1.0f, 100, 2.0f, 400.0f, AxisCentre(2000, 1.0f, 847)),
              600); // (100 + 400) * 2 - 400
    // A panel of another size: the same rule.
    EXPECT_EQ(ScrollKeeping(2000, 1600, 1.0f, 0, 2.0f, 800.0f, AxisCentre(2000, 1.0f, 1600)), 800);
}

TEST(ViewZoom, AViewPinnedToTheCornerZoomsAboutThePointerToo) {
    // A photo narrower than the panel shown 1:1 from its corner, not centred; zoomed to 1.5
    // it is wider than the panel and pans (its height, 600, is still centred).
    EditorState s;
    s.View.ShowPhoto(600, 400);
    s.View.ShowOneToOneFrom(0, 0);
    const PanelPoint before = photoUnder(s, 40.0f, 200.0f);
    s.View.ZoomStepsAbout(5, 40.0f, 200.0f);
    ASSERT_FLOAT_EQ(s.View.Zoom(), 1.5f);
    EXPECT_NEAR(photoUnder(s, 40.0f, 200.0f).X, before.X, 0.51f);
}

TEST(ViewZoom, StepsStayWithinTheZoomToolsLimits) {
    struct Case {
        float zoom, minZoom;
        int32_t steps;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 0.3f, 1, 0.6f},  {0.5f, 0.3f, -1, 0.4f}, {0.35f, 0.3f, -1, 0.3f},
        {0.3f, 0.3f, -5, 0.3f}, {2.95f, 0.3f, 1, 3.0f}, {3.0f, 0.3f, 4, 3.0f},
        {1.0f, 0.3f, 0, 1.0f},  {0.5f, 0.3f, 3, 0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SteppedZoom(c.zoom, c.minZoom, c.steps), c.expected, 1e-5f)
            << c.zoom << " steps " << c.steps;
    EXPECT_FLOAT_EQ(ScaledZoom(1.0f, 0.3f, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(ScaledZoom(1.0f, 0.3f, 10.0f), MaxZoom);
    EXPECT_FLOAT_EQ(ScaledZoom(0.4f, 0.3f, 0.1f), 0.3f);
    EXPECT_FLOAT_EQ(ScaledZoom(0.4f, 0.3f, std::nanf("")), 0.4f);
    EXPECT_FLOAT_EQ(ScaledZoom(0.4f, 0.3f, -2.0f), 0.4f);
}

TEST(ViewZoom, OneToOneKeepsTheCentreAndFitShowsAll) {
    EditorState s;
    s.View.ShowPhoto(2000, 1500);
    s.View.ZoomStepsAbout(3, 600, 400);
    const PanelPoint centre = photoUnder(s, DefaultPanelWidth / 2.0f, DefaultPanelHeight / 2.0f);
    s.View.ZoomOneToOneAtCentre();
    EXPECT_FLOAT_EQ(s.View.Zoom(), 1.0f);
    const PanelPoint after = photoUnder(s, DefaultPanelWidth / 2.0f, DefaultPanelHeight / 2.0f);
    EXPECT_NEAR(after.X, centre.X, 0.51f);
    EXPECT_NEAR(after.Y, centre.Y, 0.51f);
    s.View.Fit();
    EXPECT_FLOAT_EQ(s.View.Zoom(), s.View.MinZoom());
    EXPECT_EQ(s.View.ScrollMaxX(), 0);
    EXPECT_EQ(s.View.ScrollMaxY(), 0);
}

TEST(ViewZoom, NothingHappensWithoutAPhoto) {
    EditorState s;
    s.View.ZoomStepsAbout(3, 10, 10);
    s.View.ZoomOneToOneAtCentre();
    EXPECT_EQ(s.View, ViewState());
}

} // namespace
