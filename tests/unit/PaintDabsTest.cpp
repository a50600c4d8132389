#include "retouch/PaintDabs.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/DabArithmetic.h"
#include "state/EditorState.h"
#include "support/ReferenceDab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A photo-sized state with headless layers and the start brush.
struct Paint : EditorState {
    Paint() {
        View.ShowPhoto(2048, 2048);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Brush.Shape(64, 64);
    }
    const uint8_t* lacquer(int x, int y) const { return Layers.Lacquer()->PixelAt(x, y); }
    int dirtyCount() const {
        int n = 0;
        for (auto& row : Layers.Lacquer()->Dirty)
            for (bool d : row)
                n += d;
        return n;
    }
};

// The spray with the plain colour-shift table: the dab's mechanics with simple arithmetic.
void shiftedSpray(EditorState& s, int32_t ax, int32_t ay) {
    SprayDabWith(s, ax, ay, ShiftedGreyTargets(s.Colours.Paint().Rgb));
}

TEST(PaintDabs, SprayKeepsTheShadingAndShiftsItByTheColour) {
    Paint p;
    p.Layers.Photo()->Fill(0xFF102030u); // R 0x30, G 0x20, B 0x10: grey 32
    p.Colours.SetPaint(TColourState{.Rgb = 0x808080});
    shiftedSpray(p, 500, 500);
    const uint8_t* c = p.lacquer(500, 500);
    EXPECT_EQ(c[0], 32);
    EXPECT_EQ(c[1], 32);
    EXPECT_EQ(c[2], 32);
    EXPECT_EQ(c[3], 253); // the start brush's centre

    Paint q;
    q.Layers.Photo()->Fill(0xFF646464u);               // grey 100
    q.Colours.SetPaint(TColourState{.Rgb = 0x10F0C8}); // red 200, green 240, blue 16
    shiftedSpray(q, 500, 500);
    const uint8_t* d = q.lacquer(500, 500);
    EXPECT_EQ(d[0], 172);
    EXPECT_EQ(d[1], 212);
    EXPECT_EQ(d[2], 0); // clamped
}

TEST(PaintDabs, RepeatedSprayingMixesTowardsTheColourAndSaturates) {
    Paint p;
    p.Layers.Photo()->Fill(0xFF808080u);
    p.Colours.SetPaint(TColourState{.Rgb = 0x000000}); // target grey 0
    shiftedSpray(p, 300, 300);
    const int firstRed = p.lacquer(300 + 40, 300)[0];
    EXPECT_EQ(firstRed, 0);
    p.Colours.SetPaint(TColourState{.Rgb = 0xFFFFFF}); // target 255 from now on
    shiftedSpray(p, 300, 300);
    // Coverage v at column 104 of the brush: ((255 - v) * 0 + v * 255) / 255 = v.
    const int v = p.Brush.Stamp().Data[64 * 128 + 104];
    EXPECT_EQ(p.lacquer(340, 300)[0], v);
    for (int i = 0; i < 20; ++i)
        shiftedSpray(p, 300, 300);
    EXPECT_EQ(p.lacquer(300, 300)[3], 255);
    // The mix truncates: with coverage below 255 it settles one short of a target of 255.
    EXPECT_EQ(p.lacquer(300, 300)[0], 254);
    p.Colours.SetPaint(TColourState{.Rgb = 0x000000});
    for (int i = 0; i < 20; ++i)
        shiftedSpray(p, 300, 300);
    EXPECT_EQ(p.lacquer(300, 300)[0], 0);
}

TEST(PaintDabs, StampIsClippedAndMarksCornerTiles) {
    Paint p;
    p.View.SetZoom(0.5f);
    SprayDab(p, 5, 600); // Round(10) = 10, Round(1200): the stamp spans columns -54..73
    for (int y = 1136; y < 1264; ++y)
        ASSERT_EQ(p.lacquer(74, y)[3], 0) << y;
    EXPECT_GT(p.lacquer(10, 1200)[3], 0);
    EXPECT_GT(p.lacquer(70, 1200)[3], 0);
    // Tile column 0 only (left -54 divides to 0 toward zero), rows 4 of 1136..1263.
    EXPECT_TRUE(p.Layers.Lacquer()->Dirty[4][0]);
    EXPECT_EQ(p.dirtyCount(), 1);

    Paint q;
    SprayDab(q, 2040, 2040); // over the far corner: pixels up to 2048, tiles 7 only
    EXPECT_GT(q.lacquer(2048, 2048)[3], 0);
    EXPECT_TRUE(q.Layers.Lacquer()->Dirty[7][7]);
    EXPECT_EQ(q.dirtyCount(), 1);

    Paint r;
    SprayDab(r, 256, 100); // across a tile border
    EXPECT_TRUE(r.Layers.Lacquer()->Dirty[0][0]);
    EXPECT_TRUE(r.Layers.Lacquer()->Dirty[0][1]);
    EXPECT_EQ(r.dirtyCount(), 2);
}

// The largest brush spans three tiles each way: every tile it touches is sent again.
TEST(PaintDabs, LargeStampMarksEveryTileItSpans) {
    struct Case {
        int32_t X, Y;
        int Column0, Column1, Row0, Row1;
    };
    for (const Case c :
         {Case{1000, 1000, 2, 4, 2, 4}, Case{0, 0, 0, 0, 0, 0}, Case{2048, 2048, 7, 7, 7, 7},
          Case{-300, 1024, 0, 0, 3, 4}, Case{300, 2100, 0, 2, 7, 7}}) {
        Paint p;
        p.Brush.Shape(256, 256);
        SprayDab(p, c.X, c.Y);
        int expected = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                const bool inside =
                    column >= c.Column0 && column <= c.Column1 && row >= c.Row0 && row <= c.Row1;
                EXPECT_EQ(p.Layers.Lacquer()->Dirty[row][column], inside)
                    << c.X << "," << c.Y << " tile " << column << "," << row;
                expected += inside;
            }
        EXPECT_EQ(p.dirtyCount(), expected);
    }
}

TEST(PaintDabs, EraserLowersCoverageOnly) {
    Paint p;
    p.Layers.Lacquer()->Fill(0x80112233u);
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.Layers.Lacquer()->Word(400, 400), 0x00112233u); // 128 - 253 stops at 0
    EXPECT_EQ(p.lacquer(400 + 40, 400)[3], 128 - p.Brush.Stamp().Data[64 * 128 + 104]);
    EXPECT_EQ(p.Layers.Lacquer()->Word(600, 400), 0x80112233u);
}

TEST(PaintDabs, ConfinementScalesByThePaintAreasAlpha) {
    Paint p;
    p.Layers.ConfinePaint(true);
    p.Layers.Lacquer()->Fill(0x80000000u);
    SprayDab(p, 400, 400);
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.lacquer(400, 400)[3], 128); // empty area: neither dab changes coverage

    p.Layers.PaintArea()->Fill(0x80000000u); // alpha 128: 253 * 128 / 256 = 126
    EraseDab(p, 400, 400);
    EXPECT_EQ(p.lacquer(400, 400)[3], 2);
}

TEST(PaintDabs, DivisionsByShiftAreExactOverTheirWholeRange) {
    for (uint32_t sum = 0; sum <= 765; ++sum)
        ASSERT_EQ(DivBy3(sum), sum / 3) << sum;
    // Every numerator in every lane, beside the largest and a mixed neighbour.
    for (uint64_t n = 0; n <= 255 * 255; ++n) {
        const uint64_t q = n / 255;
        ASSERT_EQ(DivBy255Lanes(n * 0x0001000100010001ull), q * 0x0001000100010001ull) << n;
        const uint64_t others = 65025ull << 48 | 12345ull << 32 | n << 16 | (65025 - n);
        ASSERT_EQ(DivBy255Lanes(others), 255ull << 48 | 48ull << 32 | q << 16 | (65025 - n) / 255)
            << n;
    }
    for (uint32_t w : {0u, 0xFFFFFFFFu, 0x80FF0001u, 0x12345678u})
        ASSERT_EQ(PackBytes(SpreadBytes(w)), w);
}

// A layer-sized pseudo-random pattern: every grey value and alpha occurs, in small patches.
void scatter(TBuffor_Rysowania& layer, uint32_t seed, uint32_t alphaMask) {
    uint32_t h = seed;
    const int last = TBuffor_Rysowania::Side - 1;
    const LayerWrite write = layer.PrepareWrite(0, 0, last, last);
    for (int y = 0; y < TBuffor_Rysowania::Side; ++y)
        for (int x = 0; x < TBuffor_Rysowania::Side; ++x) {
            h = h * 1664525u + 1013904223u;
            write.SetWord(x, y, (h >> 3) & (0x00FFFFFFu | alphaMask));
        }
}

// Coverage and visible colour equal; the colour under zero coverage is never shown nor read
// (a later spray lays its colour outright there), and the fast dab leaves it alone.
void expectSameLacquer(const EditorState& fast, const EditorState& ref, const char* what) {
    int differences = 0;
    for (int y = 0; y < TBuffor_Rysowania::Side; ++y)
        for (int x = 0; x < TBuffor_Rysowania::Side; ++x) {
            const uint32_t a = fast.Layers.Lacquer()->Word(x, y),
                           b = ref.Layers.Lacquer()->Word(x, y);
            const bool same = (b >> 24) == 0 ? a >> 24 == 0 : a == b;
            if (!same && differences++ < 3)
                ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << std::hex << a
                              << " vs " << b;
        }
    EXPECT_EQ(differences, 0) << what;
    for (int r = 0; r < TBuffor_Rysowania::TileCount; ++r)
        for (int c = 0; c < TBuffor_Rysowania::TileCount; ++c)
            EXPECT_EQ(fast.Layers.Lacquer()->Dirty[r][c], ref.Layers.Lacquer()->Dirty[r][c])
                << what << " tile " << c << "," << r;
}

TEST(PaintDabs, FastDabsMatchTheReferenceByteForByte) {
    struct BrushCase {
        int32_t Radius, SoftBand;
    };
    // The start brush, a soft and a hard small one, the centre pixel alone, a core wider than
    // the radius, an empty brush, the largest soft and a large hard one.
    const BrushCase brushes[] = {{64, 64}, {10, 5}, {10, 0},    {-3, -3},
                                 {61, -3}, {-3, 0}, {256, 256}, {200, 0}};
    struct Dab {
        int32_t X, Y;
        float Zoom;
    };
    // Middle, the four edges and corners, partly and wholly outside, zoomed in and out.
    const Dab dabs[] = {{1000, 900, 1.0f},  {5, 600, 0.5f},     {2040, 2040, 1.0f},
                        {0, 0, 1.0f},       {-60, 1024, 1.0f},  {1024, 2100, 1.0f},
                        {2048, 17, 1.0f},   {3000, 3000, 1.0f}, {-500, -500, 1.0f},
                        {2000, 3000, 1.5f}, {1010, 905, 2.0f},  {1030, 880, 1.0f}};
    const uint32_t colours[] = {0x2040C0, 0x000000, 0xFFFFFF, 0x808080, 0x10F0C8};

    Paint fast, ref;
    for (Paint* p : {&fast, &ref}) {
        scatter(*p->Layers.Photo(), 7, 0xFF000000u);
        scatter(*p->Layers.PaintArea(), 11, 0xFF000000u);
        scatter(*p->Layers.Lacquer(), 13, 0x03000000u); // bare and thin lacquer mixed
    }
    for (const BrushCase& b : brushes) {
        for (bool confined : {false, true}) {
            bool lacquer = false; // the colour-shift and the lacquer tables in turn
            for (uint32_t colour : colours) {
                for (Paint* p : {&fast, &ref}) {
                    p->Brush.Shape(b.Radius, b.SoftBand);
                    p->Layers.ConfinePaint(confined);
                    p->Colours.SetPaint(TColourState{.Rgb = colour});
                }
                for (const Dab& d : dabs) {
                    fast.View.SetZoom(d.Zoom);
                    ref.View.SetZoom(d.Zoom);
                    if (lacquer)
                        SprayDab(fast, d.X, d.Y);
                    else
                        shiftedSpray(fast, d.X, d.Y);
                    reference::Spray(ref, d.X, d.Y, lacquer);
                }
                lacquer = !lacquer;
            }
            const Dab& d = dabs[0];
            fast.View.SetZoom(d.Zoom);
            ref.View.SetZoom(d.Zoom);
            EraseDab(fast, d.X + 20, d.Y);
            reference::Erase(ref, d.X + 20, d.Y);
            EraseDab(fast, 2040, 2040);
            reference::Erase(ref, 2040, 2040);
        }
        const std::string what =
            "brush " + std::to_string(b.Radius) + "/" + std::to_string(b.SoftBand);
        expectSameLacquer(fast, ref, what.c_str());
    }
}

// CIELAB of an sRGB colour (D65), to judge what a viewer sees.
struct Lab {
    double L, a, b;
};
Lab labOf(double r, double g, double b) {
    const auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double R = lin(r), G = lin(g), B = lin(b);
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f((0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047);
    const double fy = f(0.2126 * R + 0.7152 * G + 0.0722 * B);
    const double fz = f((0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}
double deltaE(const Lab& p, const Lab& q) {
    return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b);
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = double(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i)
        mx += x[i] / n, my += y[i] / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}
// Pearson's correlation of the ranks: 1 when the painted lightness never turns back against
// the photo's, however strongly it is pressed.
double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    const auto ranks = [](const std::vector<double>& v) {
        std::vector<size_t> order(v.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [&](size_t i, size_t j) { return v[i] < v[j]; });
        std::vector<double> rank(v.size());
        for (size_t i = 0; i < order.size();) { // ties share their mean rank
            size_t j = i;
            while (j < order.size() && v[order[j]] == v[order[i]])
                ++j;
            for (size_t k = i; k < j; ++k)
                rank[order[k]] = double(i + j - 1) / 2.0;
            i = j;
        }
        return rank;
    };
    return correlation(ranks(x), ranks(y));
}
double spread(const std::vector<double>& x) {
    double m = 0, q = 0;
    for (double v : x)
        m += v / double(x.size());
    for (double v : x)
        q += (v - m) * (v - m) / double(x.size());
    return std::sqrt(q);
}

// What the frame shows of a lacquer pixel over the photo: the layer blended by its coverage
// at full strength (Layers.PaintLevel() 1), inside the selection, where the photo's second pass is
// transparent.
std::array<double, 3> seen(const uint8_t* lacquer, const uint8_t* photo) {
    const double a = lacquer[3] / 255.0;
    return {lacquer[0] * a + photo[0] * (1 - a), lacquer[1] * a + photo[1] * (1 - a),
            lacquer[2] * a + photo[2] * (1 - a)};
}

TEST(PaintDabs, LacquerKeepsTheLightAndShadeOfEveryColour) {
    // A body panel: a horizontal ramp from deep shade (grey 34) to the lit side (grey 126) of
    // a red photo, its mid-tones at grey 80, with a clear-coat highlight (grey 250) on it,
    // sprayed to full coverage.
    constexpr int X0 = 960, Y0 = 960, Size = 64;
    const auto photoGrey = [](int x) { return 34 + (x - X0) * 92 / (Size - 1); };
    const auto isHighlight = [](int x, int y) {
        return x >= X0 + 40 && x < X0 + 44 && y >= Y0 + 20 && y < Y0 + 24;
    };
    struct Case {
        const char* Name;
        uint32_t Rgb; // red in the lowest byte
    };
    const Case cases[] = {{"black", 0x000000},    {"white", 0xFFFFFF},
                          {"mid grey", 0x808080}, {"red", 0x0000FF},
                          {"green", 0x00C800},    {"blue", 0xFF0000},
                          {"yellow", 0x00DCFF},   {"dark metallic blue", 0x5C2A16}};
    Paint p;
    const LayerWrite photo = p.Layers.Photo()->PrepareWrite(X0, Y0, X0 + Size - 1, Y0 + Size - 1);
    for (int y = Y0; y < Y0 + Size; ++y)
        for (int x = X0; x < X0 + Size; ++x) {
            const int g = isHighlight(x, y) ? 250 : photoGrey(x);
            // A red car: the grey value is what counts, not the photo's own colour.
            const uint32_t r = uint32_t(std::min(255, g * 2)), rest = uint32_t(3 * g) - r;
            photo.SetWord(x, y, 0xFF000000u | (rest / 2) << 16 | (rest - rest / 2) << 8 | r);
        }
    p.Brush.Shape(64, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        p.Layers.Lacquer()->Fill(0);
        p.Colours.SetPaint(TColourState{.Rgb = c.Rgb});
        for (int i = 0; i < 3; ++i)
            SprayDab(p, X0 + Size / 2, Y0 + Size / 2);
        std::vector<double> fixture, painted;
        double darkestHighlight = 100, brightestBody = 0;
        double mid[3] = {0, 0, 0};
        int midCount = 0;
        for (int y = Y0; y < Y0 + Size; ++y)
            for (int x = X0; x < X0 + Size; ++x) {
                const uint8_t* photo = p.Layers.Photo()->PixelAt(x, y);
                const uint8_t* lacquer = p.lacquer(x, y);
                ASSERT_EQ(lacquer[3], 255);
                const auto shown = seen(lacquer, photo);
                const double L = labOf(shown[0], shown[1], shown[2]).L;
                if (isHighlight(x, y)) {
                    darkestHighlight = std::min(darkestHighlight, L);
                    continue;
                }
                const int g = (photo[0] + photo[1] + photo[2]) / 3;
                fixture.push_back(labOf(g, g, g).L);
                painted.push_back(L);
                brightestBody = std::max(brightestBody, L);
                if (std::abs(g - 80) <= 12) { // the mid-tones
                    for (int i = 0; i < 3; ++i)
                        mid[i] += shown[size_t(i)];
                    ++midCount;
                }
            }
        const Lab chosen = labOf(c.Rgb & 0xFF, (c.Rgb >> 8) & 0xFF, (c.Rgb >> 16) & 0xFF);
        // Black and white are laid at their ends of the scale, so one half of the ramp's
        // shading is pressed into the last few L* there.
        const bool atAnEnd = chosen.L < 10 || chosen.L > 90;
        EXPECT_GE(correlation(fixture, painted), atAnEnd ? 0.9 : 0.95);
        const double kept = spread(painted) / spread(fixture);
        EXPECT_GE(kept, 0.45);
        EXPECT_LE(kept, 1.5);
        EXPECT_GT(darkestHighlight, brightestBody);
        EXPECT_GT(darkestHighlight, 90.0); // a clear coat's white, whatever the colour
        ASSERT_GT(midCount, 0);
        const Lab midTone = labOf(mid[0] / midCount, mid[1] / midCount, mid[2] / midCount);
        EXPECT_LE(deltaE(midTone, chosen), 14.0)
            << "mid-tones " << midTone.L << " " << midTone.a << " " << midTone.b;
    }
}

double hueDegrees(const Lab& c) {
    return std::atan2(c.b, c.a) * 180.0 / M_PI;
}
double hueDifference(const Lab& p, const Lab& q) {
    const double d = std::fmod(std::abs(hueDegrees(p) - hueDegrees(q)), 360.0);
    return std::min(d, 360.0 - d);
}
double chroma(const Lab& c) {
    return std::hypot(c.a, c.b);
}
// The grey value (R + G + B) / 3 whose neutral grey has lightness L.
int greyOfLightness(double L) {
    int best = 0;
    for (int g = 1; g < 256; ++g)
        if (std::abs(labOf(g, g, g).L - L) < std::abs(labOf(best, best, best).L - L)) best = g;
    return best;
}

// What the user sees after the body of every grey from dark to white is painted in every
// colour: the body's typical tone in the chosen colour, its hue in every tone, its light and
// shade kept.
TEST(PaintDabs, ChosenColourShowsOnABodyOfAnyGrey) {
    // A 64 x 48 body: a ramp of up to +-12 L* about its typical tone from the shade side to
    // the lit side (short of black and white), a shadow under it (20 L* darker or half as
    // light), a clear-coat highlight (white) on it. The photo is tinted; only its grey
    // value counts.
    constexpr int X0 = 1000, Y0 = 700, W = 64, H = 48;
    const auto isShadow = [](int x, int y) { return y >= Y0 + 40 && x < X0 + 16; };
    const auto isHighlight = [](int x, int y) {
        return x >= X0 + 44 && x < X0 + 48 && y >= Y0 + 8 && y < Y0 + 12;
    };
    struct Colour {
        const char* Name;
        int R, G, B;
    };
    const Colour colours[] = {{"black", 0, 0, 0},          {"white", 255, 255, 255},
                              {"mid grey", 128, 128, 128}, {"deep blue", 13, 13, 240},
                              {"red", 220, 20, 25},        {"yellow", 245, 205, 20},
                              {"green", 30, 150, 60},      {"dark metallic", 52, 58, 70}};
    const int bodyGreys[] = {30, 60, 100, 140, 180, 230};

    Paint p;
    for (int body : bodyGreys) {
        const double bodyL = labOf(body, body, body).L;
        const double reach = std::min({12.0, 0.8 * bodyL, 0.8 * (100 - bodyL)});
        p.Layers.Photo()->Fill(0xFF000000u);
        p.Layers.Selection()->Fill(0);
        const LayerWrite photo = p.Layers.Photo()->PrepareWrite(X0, Y0, X0 + W - 1, Y0 + H - 1);
        const LayerWrite selection =
            p.Layers.Selection()->PrepareWrite(X0, Y0, X0 + W - 1, Y0 + H - 1);
        for (int y = Y0; y < Y0 + H; ++y)
            for (int x = X0; x < X0 + W; ++x) {
                const double L = bodyL - reach + 2 * reach * (x - X0) / (W - 1);
                const int g = isHighlight(x, y) ? 255
                              : isShadow(x, y)  ? greyOfLightness(std::max(bodyL - 20, bodyL / 2))
                                                : greyOfLightness(L);
                const int shift = std::min({g, 255 - g, 6});
                photo.SetWord(x, y,
                              0xFF000000u | uint32_t(g + shift) << 16 | uint32_t(g) << 8 |
                                  uint32_t(g - shift));
                selection.SetWord(x, y, 0xFF000000u);
            }
        p.Layers.Selection()->UploadTiles(false); // a committed selection is sent
        std::vector<int> greys;                   // the body's typical tone: its median grey
        for (int y = Y0; y < Y0 + H; ++y)
            for (int x = X0; x < X0 + W; ++x) {
                const uint8_t* px = p.Layers.Photo()->PixelAt(x, y);
                greys.push_back((px[0] + px[1] + px[2]) / 3);
            }
        std::nth_element(greys.begin(), greys.begin() + (W * H - 1) / 2, greys.end());
        const int tone = greys[size_t(W * H - 1) / 2];
        for (const Colour& c : colours) {
            SCOPED_TRACE(std::string(c.Name) + " on grey " + std::to_string(body));
            p.Layers.Lacquer()->Fill(0);
            p.Colours.SetPaint(TColourState{.Rgb = uint32_t(c.R | c.G << 8 | c.B << 16)});
            FillPaintTarget(p);
            const Lab chosen = labOf(c.R, c.G, c.B);
            std::vector<double> fixture, painted;
            double worstHue = 0, atTone = 100;
            for (int y = Y0; y < Y0 + H; ++y)
                for (int x = X0; x < X0 + W; ++x) {
                    const uint8_t* photo = p.Layers.Photo()->PixelAt(x, y);
                    ASSERT_EQ(p.lacquer(x, y)[3], 255);
                    const auto shown = seen(p.lacquer(x, y), photo);
                    const Lab lab = labOf(shown[0], shown[1], shown[2]);
                    if (chroma(lab) > 10) worstHue = std::max(worstHue, hueDifference(lab, chosen));
                    if (isHighlight(x, y)) {
                        EXPECT_GT(lab.L, 90.0) << "highlight";
                        continue;
                    }
                    const int g = (photo[0] + photo[1] + photo[2]) / 3;
                    if (g == tone) atTone = std::min(atTone, deltaE(lab, chosen));
                    fixture.push_back(labOf(g, g, g).L);
                    painted.push_back(lab.L);
                }
            EXPECT_LE(atTone, 5.0) << "the body's typical tone";
            EXPECT_LE(worstHue, 3.0) << "hue";
            const double kept = spread(painted) / spread(fixture);
            EXPECT_GE(kept, 0.6);
            EXPECT_LE(kept, 1.4);
            // Black lies at the end of the scale: with its body within 5 of L* 0, a shadow
            // 20 L* deeper can only be pressed into the last few L*, which no straight line
            // follows. Its shading must still keep the photo's order, tone for tone.
            EXPECT_GE(correlation(fixture, painted), chosen.L < 10 ? 0.85 : 0.95);
            EXPECT_GE(rankCorrelation(fixture, painted), 0.95);
            std::printf(
                "%-13s grey %3d  dE %4.1f  hue %4.1f  spread %4.2f  corr %5.3f  rank %5.3f\n",
                c.Name, body, atTone, worstHue, kept, correlation(fixture, painted),
                rankCorrelation(fixture, painted));
        }
    }
}

TEST(PaintDabs, StrokeDabsLieAQuarterRadiusApartAndEndOnThePointer) {
    EXPECT_EQ(DabSpacing(64), 16);
    EXPECT_EQ(DabSpacing(256), 64);
    EXPECT_EQ(DabSpacing(7), 1);
    EXPECT_EQ(DabSpacing(1), 1);
    EXPECT_EQ(DabSpacing(0), 1);
    struct Case {
        PhotoPoint From, To;
        int32_t Spacing;
        size_t Count; // dabs after `From`
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}, 16, 1},   // no motion: the one dab of a held pointer
        {{100, 100}, {110, 100}, 16, 1},   // a slow move: one dab, as before
        {{100, 100}, {116, 100}, 16, 1},   // exactly one spacing
        {{100, 100}, {117, 100}, 16, 2},   // just over
        {{0, 0}, {600, 800}, 16, 63},      // 1000 pixels on a slant
        {{500, 500}, {-100, 500}, 1, 600}, // leftwards at the smallest spacing
        {{10, 20}, {13, 24}, 1, 5},
    };
    for (const Case& c : cases) {
        const std::vector<PhotoPoint> dabs = DabCentresAlong(c.From, c.To, c.Spacing);
        ASSERT_EQ(dabs.size(), c.Count) << c.To.X << "," << c.To.Y;
        EXPECT_EQ(dabs.back().X, c.To.X);
        EXPECT_EQ(dabs.back().Y, c.To.Y);
        PhotoPoint last = c.From;
        for (const PhotoPoint d : dabs) {
            // Evenly spaced, each rounded to its pixel.
            EXPECT_LE(std::hypot(d.X - last.X, d.Y - last.Y), c.Spacing + 1.0);
            last = d;
        }
    }
}

// The least coverage along a stroke's centre line, between its ends' own dabs.
int leastAlong(const Paint& p, int x0, int x1, int y) {
    int least = 255;
    for (int x = x0; x <= x1; ++x)
        least = std::min(least, int(p.lacquer(x, y)[3]));
    return least;
}

TEST(PaintDabs, AStrokeCoversItsLineAtAnySpeed) {
    // A hard small brush: with one dab per pointer event a fast stroke would leave gaps.
    Paint slow;
    slow.Brush.Shape(8, 4);
    PhotoPoint at{200, 300};
    for (int x = 201; x <= 800; ++x) { // one pixel per event
        SprayAlong(slow, at, {x, 300});
        at = {x, 300};
    }
    const int slowLeast = leastAlong(slow, 220, 780, 300);
    EXPECT_GT(slowLeast, 0);
    for (int step : {50, 200, 600}) {
        Paint fast;
        fast.Brush.Shape(8, 4);
        PhotoPoint from{200, 300};
        for (int x = 200 + step; x <= 800; x += step) {
            SprayAlong(fast, from, {x, 300});
            from = {x, 300};
        }
        EXPECT_GE(leastAlong(fast, 220, 780, 300), std::min(slowLeast, 255 / 2)) << step;
        // The eraser takes the same way.
        from = {200, 300};
        EraseAlong(fast, from, {800, 300});
        EXPECT_EQ(leastAlong(fast, 220, 780, 300), 0) << step;
    }
    // A pointer far off the photo lays nothing on the buffer and does not hang.
    Paint off;
    SprayAlong(off, {-2000000000, 5}, {2000000000, 5});
    SprayAlong(off, {-900000, -900000}, {-800000, 900000});
    EXPECT_EQ(off.lacquer(1000, 5)[3], 255); // the way across the buffer is sprayed
    EXPECT_EQ(off.dirtyCount(), 8);
}

TEST(PaintDabs, FillPaintsTheWholeTargetAndNothingElse) {
    struct Case {
        const char* Name;
        bool Area; // a paint area set: it is the target, not the selection
    };
    for (const Case c : {Case{"selection", false}, Case{"paint area", true}}) {
        SCOPED_TRACE(c.Name);
        Paint p;
        p.Layers.Photo()->Fill(0xFF707070u);
        // The selection on the left half, the paint area a band across it; soft rims.
        const LayerWrite selection = p.Layers.Selection()->PrepareWrite(0, 0, 2048, 2048);
        const LayerWrite area = p.Layers.PaintArea()->PrepareWrite(0, 600, 2048, 699);
        for (int y = 0; y < 2049; ++y)
            for (int x = 0; x < 2049; ++x) {
                const uint32_t sel = x < 1000 ? 255u : x < 1010 ? uint32_t(1010 - x) * 25 : 0u;
                selection.SetWord(x, y, sel << 24);
                if (y >= 600 && y < 700) area.SetWord(x, y, 0xC0FFFFFFu);
            }
        p.Layers.ConfinePaint(c.Area);
        p.Layers.Lacquer()->Fill(0x40112233u); // some lacquer already laid everywhere
        p.Colours.SetPaint(TColourState{.Rgb = 0x2020C0});
        {
            const EditStep step(p);
            FillPaintTarget(p);
        }
        const TBuffor_Rysowania& target = c.Area ? *p.Layers.PaintArea() : *p.Layers.Selection();
        const uint32_t laid = LacquerTargets(0x2020C0, 0x70)[0x70];
        for (int y = 0; y < 2049; y += 7)
            for (int x = 0; x < 2049; x += 3) {
                const uint32_t v = target.PixelAt(x, y)[3];
                const uint32_t word = p.Layers.Lacquer()->Word(x, y);
                ASSERT_EQ(word >> 24, std::min(255u, 0x40 + v)) << x << "," << y;
                if (v == 0) {
                    ASSERT_EQ(word, 0x40112233u) << x << "," << y;
                } else if (v == 255) {
                    ASSERT_EQ(word, laid | 0xFF000000u) << x << "," << y;
                }
            }
        // The changed tiles go up with the next frame.
        EXPECT_TRUE(p.Layers.Lacquer()->Dirty[2][0]);
        EXPECT_EQ(p.Layers.Lacquer()->Dirty[7][7], false);
        EXPECT_EQ(p.Layers.Lacquer()->Dirty[0][0], !c.Area);

        EXPECT_EQ(p.History.StepCount(), 1u);
        ASSERT_TRUE(p.History.Undo(p));
        EXPECT_EQ(p.Layers.Lacquer()->Word(500, 650), 0x40112233u);
        EXPECT_EQ(p.Layers.Lacquer()->Word(1005, 650), 0x40112233u);
    }
}

} // namespace
