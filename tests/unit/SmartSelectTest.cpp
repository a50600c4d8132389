#include "segment/SmartSelect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A deterministic generator, the same on every platform.
struct Lcg {
    uint32_t s;
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    int range(int lo, int hi) { return lo + int(next() >> 8) % (hi - lo + 1); }
};

// Wall: sky, a brick wall near the paint's red crossing the whole photo behind the cabin,
// asphalt below.
// DarkRoad: a wall over asphalt as dark as the tyres, which sit in arches cut in the body.
enum class Backdrop { Plain, Busy, Street, Wall, DarkRoad };

// A photo with one object: RGBA pixels and the object's true mask.
struct Scene {
    int W = 480, H = 320;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> truth;

    void set(int x, int y, int r, int g, int b) {
        uint8_t* p = &rgba[(size_t(y) * W + x) * 4];
        p[0] = uint8_t(std::clamp(r, 0, 255)), p[1] = uint8_t(std::clamp(g, 0, 255));
        p[2] = uint8_t(std::clamp(b, 0, 255)), p[3] = 255;
    }
    SmartBox bounds() const {
        SmartBox b{W, H, 0, 0};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (truth[size_t(y) * W + x]) {
                    b.X0 = std::min(b.X0, x), b.X1 = std::max(b.X1, x + 1);
                    b.Y0 = std::min(b.Y0, y), b.Y1 = std::max(b.Y1, y + 1);
                }
        return b;
    }
    // The object's bounds grown by 5 % of their size on each side.
    SmartBox looseBox() const {
        const SmartBox b = bounds();
        const int mx = b.Width() / 20, my = b.Height() / 20;
        return {b.X0 - mx, b.Y0 - my, b.X1 + mx, b.Y1 + my};
    }
};

// A car-like object: a long low body with a cabin on top and dark wheels below it, centred
// at (cx, cy); a soft dark shadow under it on the street.
Scene makeScene(Backdrop backdrop, int cx, int cy) {
    Scene s;
    s.rgba.assign(size_t(s.W) * s.H * 4, 0);
    s.truth.assign(size_t(s.W) * s.H, 0);
    Lcg rnd{12345};
    // Backdrop.
    std::vector<uint32_t> blocks;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const int n = rnd.range(-6, 6);
            switch (backdrop) {
            case Backdrop::Plain:
                s.set(x, y, 128 + n, 130 + n, 134 + n);
                break;
            case Backdrop::Busy: {
                // Tiles of many colours, the object's red among them.
                const uint32_t tile = uint32_t((x / 24) * 977 + (y / 18) * 131) * 2654435761u;
                const int r = int(tile >> 24), g = int((tile >> 16) & 255),
                          b = int(tile >> 8 & 255);
                s.set(x, y, r + n, g + n, b + n);
                break;
            }
            case Backdrop::Street: {
                // A wall above, asphalt below: the object stands on the boundary.
                const bool wall = y < cy + 20;
                if (wall)
                    s.set(x, y, 190 + n, 172 + n, 146 + n);
                else
                    s.set(x, y, 88 + n - (y - cy) / 8, 88 + n - (y - cy) / 8,
                          92 + n - (y - cy) / 8);
                break;
            }
            case Backdrop::Wall:
                if (y < cy - 40)
                    s.set(x, y, 150 + n, 178 + n, 215 + n);
                else if (y < cy - 4) // the tree tops are ragged
                {
                    // Bricks with pale joints.
                    const bool joint = (y - cy) % 8 == 0 || (x + ((y - cy + 24) / 8) * 9) % 18 == 0;
                    if (joint)
                        s.set(x, y, 170 + n, 160 + n, 150 + n);
                    else
                        s.set(x, y, 140 + n, 48 + n, 40 + n);
                } else
                    s.set(x, y, 112 + n, 112 + n, 118 + n);
                break;
            case Backdrop::DarkRoad:
                if (y < cy + 6)
                    s.set(x, y, 170 + n, 160 + n, 150 + n);
                else
                    s.set(x, y, 26 + n, 26 + n, 28 + n);
                break;
            }
        }
    auto inEllipse = [](int x, int y, double ex, double ey, double rx, double ry) {
        const double dx = (x - ex) / rx, dy = (y - ey) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    // Shadow on the ground under the body.
    if (backdrop == Backdrop::Street)
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x)
                if (inEllipse(x, y, cx, cy + 46, 150, 14)) {
                    uint8_t* p = &s.rgba[(size_t(y) * s.W + x) * 4];
                    s.set(x, y, p[0] / 3, p[1] / 3, p[2] / 3);
                }
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const bool body = std::abs(x - cx) <= 140 && y >= cy - 10 && y <= cy + 30 &&
                              inEllipse(x, y, cx, cy + 10, 150, 34);
            const bool cabin = inEllipse(x, y, cx + 10, cy - 10, 80, 36) && y <= cy;
            const bool arches = backdrop == Backdrop::DarkRoad;
            const int tyre = arches ? 26 : 22, wheelY = arches ? cy + 26 : cy + 32;
            const bool wheel = inEllipse(x, y, cx - 90, wheelY, tyre, tyre) ||
                               inEllipse(x, y, cx + 90, wheelY, tyre, tyre);
            // The wheel well: the arch over the tyre, as dark as it.
            const bool well = arches && y <= wheelY &&
                              (inEllipse(x, y, cx - 90, wheelY, tyre + 2, tyre + 2) ||
                               inEllipse(x, y, cx + 90, wheelY, tyre + 2, tyre + 2));
            if (!body && !cabin && !wheel) continue;
            s.truth[size_t(y) * s.W + x] = 1;
            const int n = int(s.rgba[(size_t(y) * s.W + x) * 4]) % 5; // keep the grain
            if (well || (wheel && !body))
                s.set(x, y, 24 + n, 24 + n, 26 + n);
            else if (cabin && !body)
                s.set(x, y, 60 + n, 70 + n, 90 + n); // glass
            else
                s.set(x, y, 190 - (y - cy) + n, 22 + n, 28 + n); // shaded paint
        }
    return s;
}

double iou(const Scene& s, const SmartResult& r) {
    long both = 0, either = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const bool a = s.truth[size_t(y) * s.W + x] != 0, b = r.At(x, y) >= 128;
            both += a && b;
            either += a || b;
        }
    return either ? double(both) / double(either) : 0.0;
}

SmartRequest requestFor(const Scene& s, SmartBox box) {
    SmartRequest r;
    r.Pixels = s.rgba.data();
    r.Width = s.W, r.Height = s.H;
    r.RowBytes = size_t(s.W) * 4;
    r.Box = box;
    return r;
}

struct SceneCase {
    const char* name;
    Backdrop backdrop;
    int cx, cy;
    double minIou;
};

class SmartSelectScenes : public testing::TestWithParam<SceneCase> {};

// One box around the object, the bounds plus 5 %, finds it; the plain cut is measured beside.
TEST_P(SmartSelectScenes, BoxFindsTheObject) {
    const SceneCase& c = GetParam();
    const Scene s = makeScene(c.backdrop, c.cx, c.cy);
    SmartRequest req = requestFor(s, s.looseBox());
    const SmartResult r = SmartSelect(req);
    ASSERT_EQ(r.Status, SmartStatus::Found);
    req.Enhanced = false;
    const SmartResult plain = SmartSelect(req);
    const double got = iou(s, r);
    if (std::getenv("SMART_DUMP")) {
        std::string f = std::string("/tmp/smart_") + c.name + ".ppm";
        FILE* o = std::fopen(f.c_str(), "wb");
        std::fprintf(o, "P6 %d %d 255\n", s.W, s.H);
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) {
                const uint8_t* p = &s.rgba[(size_t(y) * s.W + x) * 4];
                const bool m = r.At(x, y) >= 128;
                uint8_t px[3] = {p[0], uint8_t(m ? 255 : p[1]), p[2]};
                std::fwrite(px, 1, 3, o);
            }
        std::fclose(o);
    }
    std::printf("%-16s IoU %.3f (plain cut %.3f)\n", c.name, got, iou(s, plain));
    EXPECT_GE(got, c.minIou);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SmartSelectScenes,
    testing::Values(SceneCase{"plain", Backdrop::Plain, 240, 160, 0.95},
                    SceneCase{"busy", Backdrop::Busy, 240, 160, 0.9},
                    // The shadow is as dark as the tyres: a stroke
                    // is needed (below).
                    SceneCase{"street_shadow", Backdrop::Street, 240, 170, 0.72},
                    // The body runs off the photo's left edge.
                    SceneCase{"touching_frame", Backdrop::Plain, 110, 160, 0.95},
                    SceneCase{"wall_behind", Backdrop::Wall, 240, 170, 0.95},
                    SceneCase{"dark_road", Backdrop::DarkRoad, 240, 160, 0.95}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    SmartBox box;
    SmartStatus status;
};

class SmartSelectBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(SmartSelectBoxes, UnusableBoxesFindNothing) {
    const Scene s = makeScene(Backdrop::Plain, 240, 160);
    const SmartResult r = SmartSelect(requestFor(s, GetParam().box));
    EXPECT_EQ(r.Status, GetParam().status);
    EXPECT_TRUE(r.Mask.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SmartSelectBoxes,
    testing::Values(BoxCase{"empty", {100, 100, 100, 100}, SmartStatus::TooSmall},
                    BoxCase{"under_eight_pixels", {100, 100, 107, 200}, SmartStatus::TooSmall},
                    BoxCase{"outside", {600, 400, 700, 500}, SmartStatus::TooSmall},
                    BoxCase{"outside_negative", {-300, -200, -10, -5}, SmartStatus::TooSmall},
                    BoxCase{"reversed_outside", {700, 500, 600, 400}, SmartStatus::TooSmall},
                    // Plain backdrop only: nothing stands out, nothing is found.
                    BoxCase{"backdrop_only", {5, 5, 60, 40}, SmartStatus::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmartSelect, PartlyOutsideBoxIsClipped) {
    const Scene s = makeScene(Backdrop::Plain, 240, 160);
    SmartBox b = s.looseBox();
    b.X1 = 5000, b.Y1 = 5000; // far past the right and bottom edges
    const SmartResult r = SmartSelect(requestFor(s, b));
    ASSERT_EQ(r.Status, SmartStatus::Found);
    EXPECT_LE(r.Area.X1, s.W);
    EXPECT_LE(r.Area.Y1, s.H);
    EXPECT_GE(iou(s, r), 0.9);
}

// Marks win over the cut: every marked pixel comes out as marked.
TEST(SmartSelect, MarksFlipThePixelsUnderThem) {
    const Scene s = makeScene(Backdrop::Plain, 240, 160);
    std::vector<uint8_t> marks(size_t(s.W) * s.H, MarkNone);
    // "Does not belong" across the rear wheel, "belongs" on the backdrop above the cabin.
    for (int x = 300; x <= 360; ++x)
        for (int y = 185; y <= 195; ++y)
            marks[size_t(y) * s.W + x] = MarkNotBelongs;
    for (int x = 200; x <= 260; ++x)
        for (int y = 108; y <= 112; ++y)
            marks[size_t(y) * s.W + x] = MarkBelongs;
    SmartRequest req = requestFor(s, s.looseBox());
    req.Marks = marks.data();
    const SmartResult r = SmartSelect(req);
    ASSERT_EQ(r.Status, SmartStatus::Found);
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const uint8_t m = marks[size_t(y) * s.W + x];
            if (m == MarkBelongs) {
                ASSERT_EQ(r.At(x, y), 255) << x << "," << y;
            } else if (m == MarkNotBelongs) {
                ASSERT_EQ(r.At(x, y), 0) << x << "," << y;
            }
        }
    // The rest of the object stays.
    EXPECT_EQ(r.At(240, 160), 255);
}

// One "does not belong" stroke through the shadow between the wheels takes the shadow away.
TEST(SmartSelect, StrokeRemovesTheShadow) {
    const Scene s = makeScene(Backdrop::Street, 240, 170);
    std::vector<uint8_t> marks(size_t(s.W) * s.H, MarkNone);
    for (int x = 100; x <= 380; ++x)
        for (int y = 222; y <= 226; ++y)
            if (std::abs(x - 150) > 24 && std::abs(x - 330) > 24)
                marks[size_t(y) * s.W + x] = MarkNotBelongs;
    SmartRequest req = requestFor(s, s.looseBox());
    req.Marks = marks.data();
    const SmartResult r = SmartSelect(req);
    ASSERT_EQ(r.Status, SmartStatus::Found);
    std::printf("street_shadow + stroke IoU %.3f\n", iou(s, r));
    EXPECT_GE(iou(s, r), 0.9);
}

// The wheels the shape rule brings back under their arches stay out where a "does not
// belong" stroke crosses one: the user's word wins over the car's expected shape.
TEST(SmartSelect, StrokeKeepsAWheelOut) {
    const Scene s = makeScene(Backdrop::DarkRoad, 240, 160);
    const int wx = 330, wy = 186; // the rear wheel's centre
    std::vector<uint8_t> marks(size_t(s.W) * s.H, MarkNone);
    for (int x = wx - 15; x <= wx + 15; ++x)
        for (int y = wy; y <= wy + 2; ++y)
            marks[size_t(y) * s.W + x] = MarkNotBelongs;
    SmartRequest req = requestFor(s, s.looseBox());
    const SmartResult before = SmartSelect(req);
    req.Marks = marks.data();
    const SmartResult after = SmartSelect(req);
    ASSERT_EQ(before.Status, SmartStatus::Found);
    ASSERT_EQ(after.Status, SmartStatus::Found);
    // Below the body the wheel is taken without the stroke and left out with it.
    EXPECT_EQ(before.At(wx, wy + 18), 255);
    EXPECT_EQ(after.At(wx, wy + 18), 0);
    EXPECT_EQ(after.At(150, wy + 18), 255) << "the other wheel stays";
}

// Inside a limit the object never leaves it.
TEST(SmartSelect, LimitKeepsTheResultInside) {
    const Scene s = makeScene(Backdrop::Plain, 240, 160);
    std::vector<uint8_t> limit(size_t(s.W) * s.H, 0);
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < 240; ++x)
            limit[size_t(y) * s.W + x] = 255;
    SmartRequest req = requestFor(s, s.looseBox());
    req.Limit = limit.data();
    req.LimitRowBytes = size_t(s.W);
    const SmartResult r = SmartSelect(req);
    ASSERT_EQ(r.Status, SmartStatus::Found);
    for (int y = 0; y < s.H; ++y)
        for (int x = 240; x < s.W; ++x)
            ASSERT_EQ(r.At(x, y), 0) << x << "," << y;
    EXPECT_EQ(r.At(200, 160), 255);
}

TEST(SmartSelect, CancelStopsWithoutAResult) {
    const Scene s = makeScene(Backdrop::Plain, 240, 160);
    std::atomic<bool> cancel{true};
    SmartRequest req = requestFor(s, s.looseBox());
    req.Cancel = &cancel;
    const SmartResult r = SmartSelect(req);
    EXPECT_EQ(r.Status, SmartStatus::Cancelled);
    EXPECT_TRUE(r.Mask.empty());
}

TEST(SmartSelect, NoPhotoFindsNothing) {
    SmartRequest req;
    req.Box = {0, 0, 100, 100};
    EXPECT_EQ(SmartSelect(req).Status, SmartStatus::Nothing);
}

} // namespace
