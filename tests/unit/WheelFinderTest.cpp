// Finding the wheel under a rim: drawn wheels at several tilts, a photo with none, and the
// shipped sample cars, whose wheels the content generator writes beside their masks.
#include "segment/WheelFinder.h"

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Rotates the point by -angle into the ellipse's own axes, where a lies along u, and tests the
// normalised radius against 1.
struct Ellipse {
    double cx, cy, a, b, angle;
    bool Inside(double x, double y) const {
        const double co = std::cos(angle), si = std::sin(angle);
        const double u = (x - cx) * co + (y - cy) * si, v = -(x - cx) * si + (y - cy) * co;
        return (u / a) * (u / a) + (v / b) * (v / b) <= 1;
    }
};

// Pixels are RGBA, four bytes each, in rows of W * 4 bytes with no padding.
struct Photo {
    int W, H;
    std::vector<uint8_t> rgba;
    void Fill(const Ellipse& e, uint8_t grey) {
        // 4x4 samples a pixel, so the outline lies where it is drawn to a fraction of a pixel.
        const double reach = std::max(e.a, e.b) + 2;
        for (int y = std::max(0, int(e.cy - reach)); y < std::min(H, int(e.cy + reach)); ++y)
            for (int x = std::max(0, int(e.cx - reach)); x < std::min(W, int(e.cx + reach)); ++x) {
                int in = 0;
                for (int s = 0; s < 16; ++s)
                    in += e.Inside(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
                uint8_t* p = &rgba[(size_t(y) * W + x) * 4];
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t((p[c] * (16 - in) + grey * in + 8) / 16);
            }
    }
};

// Soft background with fine noise, as asphalt or paint gives.
Photo background(int w, int h, unsigned seed) {
    Photo p{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Grey rising from 110 at the top toward 170 at the bottom, with noise of -6 to +6
            // drawn from the seed.
            const int v = 110 + 60 * y / h + int((seed >> 16) % 13) - 6;
            uint8_t* px = &p.rgba[(size_t(y) * w + x) * 4];
            px[0] = px[1] = px[2] = uint8_t(v);
        }
    return p;
}

WheelResult find(const Photo& p, double cx, double cy, double r) {
    WheelRequest q;
    q.Pixels = p.rgba.data();
    q.Width = p.W, q.Height = p.H;
    q.RowBytes = size_t(p.W) * 4;
    q.CentreX = cx, q.CentreY = cy, q.Radius = r;
    return FindWheel(q);
}

// The fitted ellipse against the true one: centre within 2 % of the diameter, each axis within
// 4 % (the axes may come in either order).
struct Worst {
    double centre = 0, axis = 0; // shares of the diameter and of the axis
};
// Shared by every test; SampleCars resets it before its loop and prints it at the end.
Worst worst;

void expectFits(const WheelResult& r, const Ellipse& e, const std::string& what) {
    ASSERT_TRUE(r.Found) << what << ": confidence " << r.Confidence;
    const double d = 2 * std::max(e.a, e.b);
    worst.centre = std::max(worst.centre, std::hypot(r.CX - e.cx, r.CY - e.cy) / d);
    // Both sides are sorted by size, so the fitted ellipse may report its axes in either order or
    // under another angle.
    worst.axis = std::max({worst.axis, std::fabs(std::max(r.A, r.B) / std::max(e.a, e.b) - 1),
                           std::fabs(std::min(r.A, r.B) / std::min(e.a, e.b) - 1)});
    EXPECT_LT(std::hypot(r.CX - e.cx, r.CY - e.cy), 0.02 * d) << what;
    const double big = std::max(r.A, r.B), small = std::min(r.A, r.B);
    EXPECT_NEAR(big, std::max(e.a, e.b), 0.04 * std::max(e.a, e.b)) << what;
    EXPECT_NEAR(small, std::min(e.a, e.b), 0.04 * std::min(e.a, e.b)) << what;
}

// Where a user drops a rim: off the wheel's centre by a share of its diameter, at a share of
// its size.
struct Drop {
    double dx, dy, size;
};
// {0.25, 0, 1}, for example, puts the request a quarter of the rim's diameter to the right of its
// centre, with the rim's own radius.
const Drop Drops[] = {{0, 0, 1},      {0.25, 0, 1},   {0, -0.25, 0.7}, {-0.18, 0.18, 1.4},
                      {0.25, 0, 0.7}, {0, 0.25, 1.4}, {-0.25, 0, 1.2}, {0.18, -0.18, 0.85}};

struct Tilt {
    double squash, angleDeg;
};

class DrawnWheels : public testing::TestWithParam<Tilt> {};

TEST_P(DrawnWheels, LipFoundFromEveryDrop) {
    const Tilt t = GetParam();
    Photo p = background(640, 480, 7);
    // The lip is 0.72 of the tyre: 110 * 0.72 = 79.2 pixels.
    const double angle = t.angleDeg * Pi / 180, tyre = 110, lip = tyre * 0.72;
    const Ellipse outer{320, 250, tyre, tyre * t.squash, angle};
    const Ellipse rim{320, 250, lip, lip * t.squash, angle};
    // Each fill paints over the one before, so the bright rim (190) ends up between the darker
    // tyre (40) and the darker hub (90), and the rim's outline is the one expected.
    p.Fill({320, 250, tyre * 1.12, tyre * 1.12 * t.squash, angle}, 25); // wheel well
    p.Fill(outer, 40);
    p.Fill(rim, 190);
    p.Fill({320, 250, lip * 0.3, lip * 0.3 * t.squash, angle}, 90); // hub
    for (const Drop& d : Drops) {
        const double diameter = 2 * lip;
        const WheelResult r =
            find(p, rim.cx + d.dx * diameter, rim.cy + d.dy * diameter, lip * d.size);
        expectFits(r, rim,
                   "drop " + std::to_string(d.dx) + "," + std::to_string(d.dy) + " x" +
                       std::to_string(d.size));
    }
}

// Squash 1 at angle 0 is a circle; squash 0.7 at 90 degrees gives an ellipse taller than it is
// wide.
INSTANTIATE_TEST_SUITE_P(Tilts, DrawnWheels,
                         testing::Values(Tilt{1, 0}, Tilt{0.85, 0}, Tilt{0.7, 90}, Tilt{0.55, 15},
                                         Tilt{0.4, -8}));

TEST(WheelFinder, TyreOuterEdgeWhereNoLipShows) {
    Photo p = background(640, 480, 11);
    // With no lip drawn, the only outline is the tyre's, so the fit must match the tyre itself.
    const Ellipse tyre{300, 240, 100, 80, 0.1};
    p.Fill(tyre, 30);
    // The request is 20 pixels right of and 10 above the tyre's centre, with a radius between its
    // two semi-axes.
    expectFits(find(p, 320, 230, 90), tyre, "dark wheel");
}

TEST(WheelFinder, NothingConfidentWithoutAWheel) {
    Photo flat = background(640, 480, 3);
    EXPECT_FALSE(find(flat, 320, 240, 80).Found);
    // Straight edges and corners only: a kerb, a door gap, a box.
    Photo boxes = background(640, 480, 5);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* px = &boxes.rgba[(size_t(y) * 640 + x) * 4];
            // Darkens to a third a band below y 300, a vertical strip and a box, giving straight
            // edges and corners but no ellipse.
            if (y > 300 || (x > 200 && x < 260) || (x > 380 && y > 120 && y < 220))
                px[0] = px[1] = px[2] = uint8_t(px[0] / 3);
        }
    const WheelResult r = find(boxes, 320, 240, 80);
    EXPECT_FALSE(r.Found) << "confidence " << r.Confidence;
}

TEST(WheelFinder, BadRequestsFindNothing) {
    const Photo p = background(64, 48, 1);
    // A zero radius, a NaN centre and a huge radius must each give no result.
    EXPECT_FALSE(find(p, 32, 24, 0).Found);
    EXPECT_FALSE(find(p, NAN, 24, 10).Found);
    EXPECT_FALSE(find(p, 32, 24, 1e12).Found);
    EXPECT_FALSE(find(p, -5000, -5000, 10).Found); // window wholly off the photo
    WheelRequest q;
    // A request left at its default values.
    EXPECT_FALSE(FindWheel(q).Found);
}

TEST(WheelFinder, SampleCars) {
    const char* appDir = std::getenv("CARSTYLER_APP_DIR");
    if (!appDir) GTEST_SKIP() << "CARSTYLER_APP_DIR names where the sample photos are";
    int wheels = 0;
    worst = {};
    for (const char* name : {"red-coupe.jpg", "white-estate.png", "blue-saloon.bmp"}) {
        // The name up to its first dot, such as "red-coupe", names the file of wheels.
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        const QImage img = QImage(QString::fromStdString(std::string(appDir) + "/sample/" + name))
                               .convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(img.isNull()) << name;
        Photo p{img.width(), img.height(), {}};
        p.rgba.resize(size_t(p.W) * p.H * 4);
        for (int y = 0; y < p.H; ++y)
            std::copy_n(img.constScanLine(y), size_t(p.W) * 4, &p.rgba[size_t(y) * p.W * 4]);
        // Each line of the file holds one wheel as its centre x, centre y, tyre size and lip size,
        // read until the numbers run out.
        std::ifstream list(std::string(CONTENT_OUT) + "/wheels/" + stem + ".txt");
        double cx, cy, tyre, lip;
        while (list >> cx >> cy >> tyre >> lip) {
            ++wheels;
            for (const Drop& d : Drops) {
                const WheelResult r =
                    find(p, cx + d.dx * 2 * lip, cy + d.dy * 2 * lip, lip * d.size);
                // Each sample wheel is compared against a circle of the lip's size.
                expectFits(r, {cx, cy, lip, lip, 0},
                           std::string(name) + " wheel at " + std::to_string(int(cx)) + " drop " +
                               std::to_string(d.dx) + "," + std::to_string(d.dy) + " x" +
                               std::to_string(d.size));
            }
        }
    }
    // Across the three photos the lists must name 6 wheels in all, so a missing or empty list
    // fails here.
    EXPECT_EQ(wheels, 6);
    std::printf("sample wheels: worst centre %.2f %% of the diameter, worst axis %.2f %%\n",
                100 * worst.centre, 100 * worst.axis);
}

} // namespace
