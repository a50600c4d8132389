#include "segment/WheelFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Long side of the copy the search runs on: enough for a 2 % fit, cheap on a large photo.
constexpr int WorkSide = 400;
// The window reaches a wheel 1.5 times the rim's size dropped a rim's radius off centre.
constexpr double WindowRadii = 2.6;
constexpr int Samples = 240;
// Edges within about 30 degrees of the ellipse's normal count as running along it.
constexpr double DirectionCos = 0.85;

struct Ellipse {
    double cx, cy, a, b, angle;
};

struct Edges {
    cv::Mat map;    // 255 on an edge
    cv::Mat dx, dy; // 16-bit Sobel derivatives
    double density = 0;
};

Ellipse fromRect(const cv::RotatedRect& r) {
    return {r.center.x, r.center.y, r.size.width / 2.0, r.size.height / 2.0, r.angle * Pi / 180.0};
}

// Outward normal of the ellipse's level set through (x, y), not normalised.
void normalAt(const Ellipse& e, double x, double y, double& nx, double& ny) {
    const double co = std::cos(e.angle), si = std::sin(e.angle);
    const double u = (x - e.cx) * co + (y - e.cy) * si, v = -(x - e.cx) * si + (y - e.cy) * co;
    const double gu = u / (e.a * e.a), gv = v / (e.b * e.b);
    nx = gu * co - gv * si, ny = gu * si + gv * co;
}

// Distance of (x, y) from the outline, close to it.
double offOutline(const Ellipse& e, double x, double y) {
    const double co = std::cos(e.angle), si = std::sin(e.angle);
    const double u = (x - e.cx) * co + (y - e.cy) * si, v = -(x - e.cx) * si + (y - e.cy) * co;
    const double rho = std::hypot(u / e.a, v / e.b);
    if (rho < 1e-9) return std::max(e.a, e.b);
    return std::fabs(rho - 1) * std::hypot(u, v) / rho;
}

bool alongNormal(const Edges& g, int x, int y, double nx, double ny) {
    const double gx = g.dx.at<int16_t>(y, x), gy = g.dy.at<int16_t>(y, x);
    const double len = std::hypot(gx, gy) * std::hypot(nx, ny);
    return len > 0 && std::fabs(gx * nx + gy * ny) >= DirectionCos * len;
}

bool plausible(const Ellipse& e, double cx, double cy, double r) {
    if (!std::isfinite(e.cx) || !std::isfinite(e.cy) || !(e.a > 1) || !(e.b > 1)) return false;
    // A wheel seen at an angle keeps its diameter along the long axis.
    const double size = std::max(e.a, e.b);
    return size >= r / 1.7 && size <= r * 1.7 && std::min(e.a, e.b) >= 0.25 * std::max(e.a, e.b) &&
           std::hypot(e.cx - cx, e.cy - cy) <= 1.1 * r;
}

// Fits again to the edge points near the ellipse that run along it: broken arcs of one
// outline join, strays fall away.
bool refit(const Edges& g, Ellipse& e, double band) {
    std::vector<cv::Point2f> pts;
    const int x0 = std::max(0, int(e.cx - std::max(e.a, e.b) - band - 1));
    const int x1 = std::min(g.map.cols - 1, int(e.cx + std::max(e.a, e.b) + band + 1));
    const int y0 = std::max(0, int(e.cy - std::max(e.a, e.b) - band - 1));
    const int y1 = std::min(g.map.rows - 1, int(e.cy + std::max(e.a, e.b) + band + 1));
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = g.map.ptr<uint8_t>(y);
        for (int x = x0; x <= x1; ++x) {
            if (!row[x] || offOutline(e, x, y) > band) continue;
            double nx, ny;
            normalAt(e, x, y, nx, ny);
            if (alongNormal(g, x, y, nx, ny)) pts.emplace_back(float(x), float(y));
        }
    }
    if (pts.size() < 12) return false;
    e = fromRect(cv::fitEllipse(pts));
    return true;
}

struct Support {
    double share = 0, contrast = 0;
};

// The share of points on the outline with an edge along it within two pixels across.
Support supportOf(const Edges& g, const Ellipse& e) {
    const double co = std::cos(e.angle), si = std::sin(e.angle);
    int inside = 0, hits = 0;
    double contrast = 0;
    for (int i = 0; i < Samples; ++i) {
        const double t = 2 * Pi * i / Samples;
        const double u = e.a * std::cos(t), v = e.b * std::sin(t);
        const double x = e.cx + u * co - v * si, y = e.cy + u * si + v * co;
        double nx, ny;
        normalAt(e, x, y, nx, ny);
        const double len = std::hypot(nx, ny);
        if (len <= 0) continue;
        nx /= len, ny /= len;
        if (x < 0 || y < 0 || x > g.map.cols - 1 || y > g.map.rows - 1) continue;
        ++inside;
        for (int s = 0; s <= 4; ++s) {
            const int step = (s + 1) / 2 * (s % 2 ? 1 : -1); // 0, 1, -1, 2, -2
            const int px = int(std::lround(x + step * nx)), py = int(std::lround(y + step * ny));
            if (px < 0 || py < 0 || px >= g.map.cols || py >= g.map.rows) continue;
            if (g.map.at<uint8_t>(py, px) && alongNormal(g, px, py, nx, ny)) {
                ++hits;
                contrast +=
                    std::hypot(double(g.dx.at<int16_t>(py, px)), double(g.dy.at<int16_t>(py, px)));
                break;
            }
        }
    }
    // Most of the wheel must show in the photo to say it is there.
    if (inside < Samples * 6 / 10) return {};
    return {double(hits) / inside, hits ? contrast / hits : 0};
}

Edges edgesOf(const cv::Mat& grey) {
    Edges g;
    cv::Mat blurred;
    cv::GaussianBlur(grey, blurred, cv::Size(5, 5), 1.2);
    cv::Sobel(blurred, g.dx, CV_16S, 1, 0, 3);
    cv::Sobel(blurred, g.dy, CV_16S, 0, 1, 3);
    // Thresholds follow the window's own contrast, with a floor so that a flat or softly
    // shaded area gives no edges at all.
    std::vector<float> mags;
    mags.reserve(size_t(grey.total()));
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            mags.push_back(
                float(std::hypot(double(g.dx.at<int16_t>(y, x)), double(g.dy.at<int16_t>(y, x)))));
    auto at = mags.begin() + std::ptrdiff_t(mags.size() * 9 / 10);
    std::nth_element(mags.begin(), at, mags.end());
    const double high = std::max(60.0, double(*at));
    cv::Canny(g.dx, g.dy, g.map, high * 0.4, high, true);
    g.density = double(cv::countNonZero(g.map)) / double(std::max<size_t>(1, grey.total()));
    return g;
}

} // namespace

WheelResult FindWheel(const WheelRequest& r) {
    WheelResult out;
    if (!r.Pixels || r.Width <= 0 || r.Height <= 0 || r.RowBytes < size_t(r.Width) * 4) return out;
    if (!std::isfinite(r.CentreX) || !std::isfinite(r.CentreY) || !std::isfinite(r.Radius) ||
        r.Radius < 4 || r.Radius > 4.0 * std::max(r.Width, r.Height))
        return out;
    const double reach = WindowRadii * r.Radius;
    const int x0 = int(std::clamp(std::floor(r.CentreX - reach), 0.0, double(r.Width)));
    const int x1 = int(std::clamp(std::ceil(r.CentreX + reach), 0.0, double(r.Width)));
    const int y0 = int(std::clamp(std::floor(r.CentreY - reach), 0.0, double(r.Height)));
    const int y1 = int(std::clamp(std::ceil(r.CentreY + reach), 0.0, double(r.Height)));
    if (x1 - x0 < 16 || y1 - y0 < 16) return out;

    const cv::Mat photo(r.Height, r.Width, CV_8UC4, const_cast<uint8_t*>(r.Pixels), r.RowBytes);
    const cv::Mat window = photo(cv::Rect(x0, y0, x1 - x0, y1 - y0));
    const double scale = std::min(1.0, double(WorkSide) / std::max(x1 - x0, y1 - y0));
    cv::Mat small, grey;
    if (scale < 1)
        cv::resize(window, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = window;
    cv::cvtColor(small, grey, cv::COLOR_RGBA2GRAY);
    const Edges g = edgesOf(grey);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(g.map.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    std::sort(contours.begin(), contours.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    if (contours.size() > 80) contours.resize(80);

    // Where the rim is, in the working copy; pixel centres sit at +0.5 in the photo.
    const double cx = (r.CentreX - x0) * scale - 0.5, cy = (r.CentreY - y0) * scale - 0.5;
    const double rw = r.Radius * scale;
    // What edges scattered at random would put on the outline: five looks across, each
    // finding an edge of the right direction with this chance.
    const double chance = 1 - std::pow(1 - std::min(1.0, g.density * 0.35), 5);
    double bestScore = 0;
    Ellipse best{};
    for (const auto& c : contours) {
        if (c.size() < 15) break;
        Ellipse e = fromRect(cv::fitEllipse(c));
        if (!plausible(e, cx, cy, rw)) continue;
        if (!refit(g, e, 3.0) || !plausible(e, cx, cy, rw)) continue;
        if (!refit(g, e, 1.5) || !plausible(e, cx, cy, rw)) continue;
        const Support s = supportOf(g, e);
        const double confidence = std::max(0.0, (s.share - chance) / (1 - chance));
        // The lip of a rim against its tyre is the strongest outline of a wheel.
        const double score = confidence * s.contrast;
        if (score > bestScore) bestScore = score, best = e, out.Confidence = confidence;
    }
    if (bestScore <= 0) return out;
    out.CX = (best.cx + 0.5) / scale + x0;
    out.CY = (best.cy + 0.5) / scale + y0;
    out.A = best.a / scale, out.B = best.b / scale, out.Angle = best.angle;
    out.Found = out.Confidence >= MinWheelConfidence;
    return out;
}
