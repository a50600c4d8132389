#pragma once

// How straight a drawn line is and how close a drawn ring is to an ellipse, measured on a
// picture read back from the panel or from a saved file: the ink's centre is found along
// short probes across the stroke, and the centres are fitted with a line or a conic.

#include "elements/ElementGeometry.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace shapefit {

using Point = std::array<double, 2>;

// How dark each pixel is against a white stroke background (0 white, 255 black).
struct Ink {
    int Width = 0, Height = 0;
    std::vector<float> Dark;

    // Rows top-down, `bytesPerPixel` bytes each of which the first three are colour.
    static Ink Of(const uint8_t* pixels, int width, int height, int bytesPerPixel, bool bottomUp) {
        Ink ink{width, height, std::vector<float>(size_t(width) * height)};
        for (int y = 0; y < height; ++y) {
            const uint8_t* row =
                pixels + size_t(bottomUp ? height - 1 - y : y) * width * bytesPerPixel;
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + size_t(x) * bytesPerPixel;
                ink.Dark[size_t(y) * width + x] = 255.0f - (float(p[0]) + p[1] + p[2]) / 3;
            }
        }
        return ink;
    }
    // Bilinear, with pixel centres at half-integers; nothing outside.
    double At(double x, double y) const {
        const double fx = x - 0.5, fy = y - 0.5;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double ax = fx - x0, ay = fy - y0;
        double sum = 0;
        for (int k = 0; k < 4; ++k) {
            const int px = x0 + (k & 1), py = y0 + (k >> 1);
            if (px < 0 || py < 0 || px >= Width || py >= Height) continue;
            sum +=
                ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay) * Dark[size_t(py) * Width + px];
        }
        return sum;
    }
};

// The ink's centre along the segment a..b; empty when the probe found (almost) none. Ink
// below a quarter of the strongest on the probe is left out, so that a grey background or a
// neighbour's fringe does not pull the centre.
inline std::optional<Point> InkCentre(const Ink& ink, Point a, Point b) {
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    const int steps = std::max(2, int(length * 8));
    std::vector<double> v(size_t(steps) + 1);
    double strongest = 0;
    for (int k = 0; k <= steps; ++k) {
        const double t = double(k) / steps;
        v[size_t(k)] = ink.At(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t);
        strongest = std::max(strongest, v[size_t(k)]);
    }
    if (strongest < 60) return std::nullopt;
    double weight = 0, at = 0;
    for (int k = 0; k <= steps; ++k) {
        const double w = std::max(0.0, v[size_t(k)] - strongest / 4);
        weight += w;
        at += w * double(k) / steps;
    }
    const double t = at / weight;
    return Point{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
}

// The largest distance of a point from the line that fits them best.
inline double LineResidual(const std::vector<Point>& p) {
    double mx = 0, my = 0;
    for (const Point& q : p)
        mx += q[0], my += q[1];
    mx /= double(p.size()), my /= double(p.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const Point& q : p) {
        sxx += (q[0] - mx) * (q[0] - mx);
        sxy += (q[0] - mx) * (q[1] - my);
        syy += (q[1] - my) * (q[1] - my);
    }
    // The line runs along the scatter's major axis; its normal is the minor one.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double nx = -std::sin(angle), ny = std::cos(angle);
    double worst = 0;
    for (const Point& q : p)
        worst = std::max(worst, std::fabs((q[0] - mx) * nx + (q[1] - my) * ny));
    return worst;
}

// The eigenvector of the smallest eigenvalue of a symmetric 6x6 matrix (Jacobi rotations).
inline std::array<double, 6> smallestEigenvector(std::array<std::array<double, 6>, 6> a) {
    std::array<std::array<double, 6>, 6> v{};
    for (int i = 0; i < 6; ++i)
        v[i][i] = 1;
    for (int sweep = 0; sweep < 60; ++sweep)
        for (int p = 0; p < 6; ++p)
            for (int q = p + 1; q < 6; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t =
                    (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 6; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 6; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 6; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (a[i][i] < a[best][best]) best = i;
    return {v[0][best], v[1][best], v[2][best], v[3][best], v[4][best], v[5][best]};
}

// The largest distance (to first order: |Q| / |grad Q|) of a point from the conic that fits
// them best in the least-squares sense.
inline double ConicResidual(const std::vector<Point>& p) {
    double mx = 0, my = 0, scale = 0;
    for (const Point& q : p)
        mx += q[0], my += q[1];
    mx /= double(p.size()), my /= double(p.size());
    for (const Point& q : p)
        scale += std::hypot(q[0] - mx, q[1] - my);
    scale = scale / double(p.size());
    std::array<std::array<double, 6>, 6> m{};
    auto row = [&](const Point& q) {
        const double x = (q[0] - mx) / scale, y = (q[1] - my) / scale;
        return std::array<double, 6>{x * x, x * y, y * y, x, y, 1};
    };
    for (const Point& q : p) {
        const auto r = row(q);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                m[i][j] += r[i] * r[j];
    }
    const std::array<double, 6> c = smallestEigenvector(m);
    double worst = 0;
    for (const Point& q : p) {
        const double x = (q[0] - mx) / scale, y = (q[1] - my) / scale;
        const double value =
            c[0] * x * x + c[1] * x * y + c[2] * y * y + c[3] * x + c[4] * y + c[5];
        const double gx = 2 * c[0] * x + c[1] * y + c[3], gy = c[1] * x + 2 * c[2] * y + c[4];
        worst = std::max(worst, std::fabs(value) / std::hypot(gx, gy) * scale);
    }
    return worst;
}

// Where texture point (u, v) of a convex element lies in the photo.
inline Point PhotoAt(const ElementProjection& p, double u, double v) {
    const auto& m = p.M;
    const std::array<double, 9> inv{
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double w = inv[6] * u + inv[7] * v + inv[8];
    return {(inv[0] * u + inv[1] * v + inv[2]) / w, (inv[3] * u + inv[4] * v + inv[5]) / w};
}

// The test pictures, 256x256 and opaque: a grid of dark lines 4 texels wide centred on
// GridLines, and a dark ring 4 texels wide of radius RingRadius about the centre, both
// with soft edges so that their centres can be found to a fraction of a pixel.
constexpr std::array<double, 4> GridLines{40, 88, 168, 216};
constexpr double RingRadius = 96;

inline QImage GridPicture() {
    QImage picture(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double ink = 0;
            for (double c : GridLines)
                ink = std::max({ink, std::clamp(2.5 - std::fabs(x + 0.5 - c), 0.0, 1.0),
                                std::clamp(2.5 - std::fabs(y + 0.5 - c), 0.0, 1.0)});
            const int g = int(std::lround(255 * (1 - ink)));
            picture.setPixel(x, y, qRgba(g, g, g, 255));
        }
    return picture;
}

inline QImage RingPicture() {
    QImage picture(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double d = std::hypot(x + 0.5 - 128, y + 0.5 - 128);
            const double ink = std::clamp(2.5 - std::fabs(d - RingRadius), 0.0, 1.0);
            const int g = int(std::lround(255 * (1 - ink)));
            picture.setPixel(x, y, qRgba(g, g, g, 255));
        }
    return picture;
}

// The worst straightness of the grid's lines drawn by `corners` (full texture coordinates,
// picture row 0 at the top, panel or photo pixels alike), and the number of lines measured.
inline std::pair<double, int> GridStraightness(const Ink& ink, const ElementCorners& corners) {
    const std::optional<ElementProjection> p = ProjectionOf(corners);
    if (!p) return {1e9, 0};
    double worst = 0;
    int lines = 0;
    for (double c : GridLines)
        for (bool vertical : {true, false}) {
            std::vector<Point> centres;
            for (double along = 24; along <= 232; along += 2) {
                // Where a crossing line lies across the probe, its centre says nothing.
                if (std::any_of(GridLines.begin(), GridLines.end(),
                                [along](double g) { return std::fabs(along - g) < 10; }))
                    continue;
                // Texture V counts from the bottom row of the picture.
                const double u = (vertical ? c : along) / 256, v = 1 - (vertical ? along : c) / 256;
                const Point at = PhotoAt(*p, u, v);
                const Point a = vertical ? Point{at[0] - 9, at[1]} : Point{at[0], at[1] - 9};
                const Point b = vertical ? Point{at[0] + 9, at[1]} : Point{at[0], at[1] + 9};
                if (auto centre = InkCentre(ink, a, b)) centres.push_back(*centre);
            }
            if (centres.size() < 40) return {1e9, lines};
            worst = std::max(worst, LineResidual(centres));
            ++lines;
        }
    return {worst, lines};
}

// The worst distance of the drawn ring from the ellipse that fits it, and the points found.
inline std::pair<double, int> RingEllipseFit(const Ink& ink, const ElementCorners& corners) {
    const std::optional<ElementProjection> p = ProjectionOf(corners);
    if (!p) return {1e9, 0};
    const Point centre = PhotoAt(*p, 0.5, 0.5);
    std::vector<Point> centres;
    for (int k = 0; k < 360; ++k) {
        const double angle = k * M_PI / 180;
        const Point at = PhotoAt(*p, (128 + RingRadius * std::cos(angle)) / 256,
                                 (128 + RingRadius * std::sin(angle)) / 256);
        const double dx = at[0] - centre[0], dy = at[1] - centre[1], d = std::hypot(dx, dy);
        const Point a{at[0] - dx / d * 9, at[1] - dy / d * 9},
            b{at[0] + dx / d * 9, at[1] + dy / d * 9};
        if (auto c = InkCentre(ink, a, b)) centres.push_back(*c);
    }
    if (centres.size() < 300) return {1e9, int(centres.size())};
    return {ConicResidual(centres), int(centres.size())};
}

} // namespace shapefit
